#pragma once
// One numeric value, optionally with a unit, typed next to a prompt; OK only
// while the value lies in [dMin, dMax].
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class VqInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit VqInputDialog(QWidget* parent = nullptr);

    int exec() override;
    // The text's value in the unit of iMode: 1 time (ps), 2 voltage (uV),
    // 3 frequency (Hz), 4 size count, 5 plain number, 6 none (always 0).
    double value() const;
    // The text's value; *isNumber false when it does not start with a number.
    static double valueOf(const QString& text, int mode, bool* isNumber = nullptr);
    // Top-left of a dialog of `size` placed at `at` and moved as little as
    // needed to lie inside `desktop`.
    static QPoint fitInside(const QPoint& at, const QSize& size, const QRect& desktop);

    double dMax = 0;
    double dMin = 0;
    int iMode = 1;

    QLabel* lbText = nullptr;
    QLineEdit* edInput = nullptr;
    QLabel* lbImage = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnCancel = nullptr;

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_edInput_textChanged(QString arg1);
};

// The analog-channel entries of the waveform view. Both return 0 and leave
// *ok as it was when the user cancels; on OK they set *ok to true.
qint64 inputVoltsPerDiv(QWidget* parent, const QString& title, const QString& prompt, const QPixmap& pixmap,
                        qint64 current, qint64 minimum, qint64 maximum, bool* ok);
double inputVoltOffset(QWidget* parent, const QString& title, const QString& prompt, const QPixmap& pixmap,
                       double current, double minimum, double maximum, int decimals, bool* ok);
