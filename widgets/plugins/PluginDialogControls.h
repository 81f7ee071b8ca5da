#pragma once
// The controls and the record the plug-ins' settings dialogs hold, declared
// once for the dialogs' headers; each source includes what it builds.
class CColorPicker;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTranslator;
class QTreeWidget;
class QVBoxLayout;
class cDoubleInputEdit;
struct DecodeDataSetting;
