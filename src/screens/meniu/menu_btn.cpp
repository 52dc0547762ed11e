#include "screens/meniu/menu_btn.h"

using namespace Qt::StringLiterals;

MenuBtn::MenuBtn(const QString &label, const QString &icon, const QColor &culoare, bool enabled,
                 const QString &cheieMeniu, QWidget *parent)
    : QPushButton(QString(label).replace(u"&"_s, u"&&"_s), parent), m_label(label), m_cheie(cheieMeniu)
{
    setObjectName(cheieMeniu.isEmpty() ? u"menuBtn"_s : u"menu_"_s + cheieMeniu);
    setAccessibleName(QString(label).replace(u'\n', u' '));
    setProperty("icon", icon); // drawn once the icon set lands; emoji glyphs are missing on many PCs
    setEnabled(enabled);
    setMinimumHeight(84);
    setMaximumHeight(84);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 8px; padding: 6px;"
                  " font-size: 12.5pt; font-weight: bold; }"
                  " QPushButton:disabled { background: #E0E0E0; color: #9E9E9E; }"_s.arg(culoare.name()));
}
