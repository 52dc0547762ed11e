#include "screens/cadre_la_clase/catalog_ordine_ui.h"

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
    case catalog_ordine::Mesaj::Ton::Rosu: break;
    }
    return kRosuCo;
}

void arata(QWidget *ecran, const catalog_ordine::Mesaj &mesaj)
{
    kit::snack(ecran, mesaj.text, culoare(mesaj.ton),
               mesaj.ton == catalog_ordine::Mesaj::Ton::Verde ? 4000 : 6000);
}

QCoro::Task<bool> confirma(QWidget *parinte, QString nume, QString titlu, QString text, QString da, QColor culoareDa)
{
    auto *box = new QMessageBox(QMessageBox::Question, titlu, text, QMessageBox::NoButton, parinte);
    box->setObjectName(nume);
    box->addButton(u"Anulează"_s, QMessageBox::RejectRole)->setObjectName(u"anuleaza"_s);
    QPushButton *ok = box->addButton(da, QMessageBox::AcceptRole);
    ok->setObjectName(u"confirma"_s);
    if (culoareDa.isValid())
        ok->setStyleSheet(u"color:%1;font-weight:bold;"_s.arg(culoareDa.name()));
    QPointer<QMessageBox> p(box);
    co_await kit::raspunsDialog(box);
    const bool rezultat = p && p->clickedButton() == ok;
    if (p)
        p->deleteLater();
    co_return rezultat;
}

QVBoxLayout *paginaDerulata(QVBoxLayout *in, QWidget *parent, int margineJos)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *pagina = new QWidget(scroll);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(12, 12, 12, margineJos);
    l->setSpacing(8);
    scroll->setWidget(pagina);
    in->addWidget(scroll);
    return l;
}

QLabel *etichetaCo(const QString &text, QWidget *parent, const QString &nume, const QString &stil)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (!nume.isEmpty())
        l->setObjectName(nume);
    if (!stil.isEmpty())
        l->setStyleSheet(stil);
    return l;
}

} // namespace catalog_ordine_ui
