#include "plugins/linecode/LineCodeDlgBase.h"

#include "engine/plugins/PluginUtil.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

LineCodeDlgBase::LineCodeDlgBase(DecodeDataSetting* context, const vqplugin::SettingsDeclaration& declaration,
                                 const vqplugin::SettingBoxLayout& layout, int codeSetting, QWidget* parent,
                                 const QTranslator* translator, const char* textContext)
    : DeclaredBoxesDlg(context, declaration, layout, parent, translator, textContext),
      m_code(qobject_cast<QComboBox*>(control(codeSetting))) {
    QGridLayout* grid = boxGrid(0);
    m_picture = named(new QLabel(grid->parentWidget()), QStringLiteral("picture"));
    grid->addWidget(m_picture, rowOf(codeSetting), 2, 3, 1);
    connect(m_code, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { showPicture(); });
}

void LineCodeDlgBase::load() {
    showRecord();
    showPicture();
}

void LineCodeDlgBase::showPicture() {
    m_picture->setPixmap(codePicture(vqplugin::selectedIndex(m_code)));
}

QPixmap LineCodeDlgBase::levelPicture(const std::vector<int>& levels, int step, int perBit,
                                      const std::function<int(int)>& yOf) {
    QPixmap pixmap(int(levels.size()) * step + 8, 48);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    for (size_t k = 0; k <= levels.size(); k += size_t(perBit))
        p.drawLine(4 + int(k) * step, 2, 4 + int(k) * step, 46);
    p.setPen(QPen(Qt::blue, 2));
    int x = 4, y = levels.empty() ? 0 : yOf(levels[0]);
    for (int level : levels) {
        const int ny = yOf(level);
        if (ny != y)
            p.drawLine(x, y, x, ny);
        p.drawLine(x, ny, x + step, ny);
        x += step;
        y = ny;
    }
    return pixmap;
}
