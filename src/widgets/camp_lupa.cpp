/*
 * Makes line edits with a leading grey icon and hooks extra work onto their clear button.
 */
#include "widgets/camp_lupa.h"

#include "widgets/pictograme.h"

#include <QAction>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace kit {

QLineEdit *campCuPictograma(QWidget *parent, const QString &nume, const QString &indemn, const QString &pictograma)
{
    auto *camp = new QLineEdit(parent);
    camp->setObjectName(nume);
    camp->setPlaceholderText(indemn);
    // The parameter hides the function of the same name, hence `kit::`.
    camp->addAction(kit::pictograma(pictograma, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    return camp;
}

QLineEdit *campCuLupa(QWidget *parent, const QString &nume, const QString &indemn)
{
    return campCuPictograma(parent, nume, indemn, u"search"_s);
}

// Call it after `setClearButtonEnabled(true)`, which creates the action; before that nothing is
// connected. The connection ends with `context`.
void laGolire(QLineEdit *camp, QObject *context, std::function<void()> faci)
{
    // Qt names the clear button's action; it is the only handle on it.
    if (auto *goleste = camp->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
        QObject::connect(goleste, &QAction::triggered, context, std::move(faci));
}

} // namespace kit
