#pragma once
// A dialog that lays out its own controls (a frame of its own, pictures,
// sliders) and still loads and stores them through its settings
// declaration: the controls found by the settings' object names.
#include <initializer_list>

class DeclaredControls;
class QComboBox;
class QWidget;
struct DecodeDataSetting;

namespace vqplugin {

struct DecodeParams;

// Each named setting to the child of `dialog` so named (a radio setting to
// its choices' buttons), the range ends to `from` and `to`; the rows in
// `hooked` are left to the dialog, which shows and stores them itself.
void bindNamedControls(DeclaredControls& values, QWidget* dialog, QComboBox* from, QComboBox* to,
                       std::initializer_list<int> hooked);
// Every bound control shows the record's value, whether it holds stored
// settings or not.
void showStoredValues(DeclaredControls& values, const DecodeDataSetting* context);
// The same of a second-generation block, through `record`, the block as a
// record (the controls' context: channel count, display flags).
void showStoredValues(DeclaredControls& values, const DecodeParams* block, DecodeDataSetting* record);
// Every bound control but those in `kept` shows its default.
void showDefaultsBut(DeclaredControls& values, std::initializer_list<const QWidget*> kept);

} // namespace vqplugin
