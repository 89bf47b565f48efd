#include "statusbar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kWidths[TStatusBar::Count] = {0, 70, 50, 50, 50, 50, 40, 120, 110};
constexpr Qt::Alignment kAlignment[TStatusBar::Count] = {
    Qt::AlignLeft,    Qt::AlignLeft,    Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
    Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft,    Qt::AlignHCenter};
} // namespace

TStatusBar::TStatusBar(QWidget *parent) : QWidget(parent)
{
    // The hint panel gets exactly the width less the other seven; QStatusBar would put gaps and a
    // size grip in its way and cut the longer hints at the smallest window size.
    setObjectName(QStringLiteral("StatusBar1"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 1);
    row->setSpacing(0);
    for (int i = 0; i < Count; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setAlignment(kAlignment[i] | Qt::AlignVCenter);
        panel->setContentsMargins(2, 1, 2, 1);
        m_panels[i] = panel;
        if (i == int(StatusPanel::Hint)) {
            // the hint panel takes whatever width the others leave, whatever its text
            panel->setMinimumWidth(1);
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            row->addWidget(panel, 1);
        } else {
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            panel->setFixedWidth(kWidths[i]);
            row->addWidget(panel);
        }
    }
    m_panels[int(StatusPanel::LeftOut)]->hide();
}

void TStatusBar::Set(StatusPanel panel, const QString &text)
{
    QLabel *p = m_panels[int(panel)];
    if (p->text() != text) p->setText(text);
    if (panel == StatusPanel::LeftOut) p->setVisible(!text.isEmpty());
}

QString TStatusBar::Text(StatusPanel panel) const
{
    return m_panels[int(panel)]->text();
}
QLabel *TStatusBar::Panel(StatusPanel panel) const
{
    return m_panels[int(panel)];
}
