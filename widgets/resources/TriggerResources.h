#pragma once
// Registers the pictures of trigger.qrc, drawn by gen_trigger_icons.py, that
// the state-machine trigger dialogs show (":/icon/res/VAV_BTN_TRIGGER.png",
// "AddCross.png", "ClauseTimerAND.png"), with the main icons for the close
// mark. Call before the first load; calling again does nothing.
void initTriggerResources();
