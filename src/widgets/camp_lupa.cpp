#include "widgets/camp_lupa.h"

#include "widgets/pictograme.h"

#include <QAction>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace kit {

QLineEdit *campCuLupa(QWidget *parent, const QString &nume, const QString &indemn)
{
    auto *camp = new QLineEdit(parent);
    camp->setObjectName(nume);
    camp->setPlaceholderText(indemn);
    camp->addAction(pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    return camp;
}

} // namespace kit
