/*
 * Turns a message's tone into the colour and display time of its snack bar, and asks for
 * confirmations through the shared dialog with the cancel label fixed here.
 */
#include "screens/cadre_la_clase/catalog_ordine_ui.h"

#include "widgets/confirmare.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"

#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace catalog_ordine_ui {

QColor culoare(catalog_ordine::Mesaj::Ton ton)
{
    switch (ton) {
    case catalog_ordine::Mesaj::Ton::Verde: return kVerdeCo;
    case catalog_ordine::Mesaj::Ton::Portocaliu: return kPortocaliuCo;
    case catalog_ordine::Mesaj::Ton::PortocaliuInchis: return kPortocaliuAdancCo;
    // Red leaves the switch for the final return, so a value outside the enumerators is drawn in
    // red too.
    case catalog_ordine::Mesaj::Ton::Rosu: break;
    }
    return kRosuCo;
}

void arata(QWidget *ecran, const catalog_ordine::Mesaj &mesaj)
{
    // Green stays for 4000; the other three tones get 6000.
    kit::snack(ecran, mesaj.text, culoare(mesaj.ton),
               mesaj.ton == catalog_ordine::Mesaj::Ton::Verde ? 4000 : 6000);
}

QCoro::Task<bool> confirma(QWidget *parinte, QString nume, QString titlu, QString text, QString da, QColor culoareDa)
{
    co_return co_await kit::confirma(parinte, std::move(nume), std::move(titlu), std::move(text), std::move(da),
                                     u"Anulează"_s, culoareDa);
}

} // namespace catalog_ordine_ui
