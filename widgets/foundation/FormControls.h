#pragma once
// The controls the program's forms are built of, declared for the headers of
// dialogs and editors that hold pointers to them; a source file includes the
// ones it uses.
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTableView;
class QToolButton;
class QVBoxLayout;
