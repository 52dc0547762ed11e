#include "screens/contracte/categorii_screen.h"

#include "core/api/api_errors.h"
#include "core/contracte/categorii_logic.h"
#include "core/contracte/contracte_service.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_salvare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/text_crescator.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

kit::TextCrescator *campCategorie(const QString &eticheta, const QString &nume, const QString &text,
                                  QVBoxLayout *layout, QWidget *parent)
{
    auto *titlu = new QLabel(eticheta, parent);
    titlu->setStyleSheet(u"color:#616161;font-size:9pt;"_s);
    layout->addWidget(titlu);
    auto *t = new kit::TextCrescator(parent);
    t->setObjectName(nume);
    t->setText(text);
    // No padding above or below: the field counts its own height.
    t->setStyleSheet(u"QTextEdit{border:1px solid #9E9E9E;border-radius:12px;padding:0 6px;}"_s);
    layout->addWidget(t);
    layout->addSpacing(10);
    return t;
}

} // namespace

CategoriiScreen::CategoriiScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"categoriiScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    root->setSpacing(8);
    m_cautare = contracte_ui::campCautare(u"Caută categorie (tip, obiect, descriere...)"_s, u"cautareCategorii"_s, this);
    root->addWidget(m_cautare);
    m_corp = new QVBoxLayout;
    m_corp->setContentsMargins(0, 0, 0, 0);
    root->addLayout(m_corp, 1);
    m_plus = contracte_ui::butonPlus(u"plusCategorie"_s, this);
    connect(m_plus, &QToolButton::clicked, this, [this] { _formular(std::nullopt); });
    connect(m_cautare, &QLineEdit::textChanged, this, [this] { _filtreaza(); });
    _construiesteLista();
    kit::ruleazaFundal(_incarca());
}

CategoriiScreen::~CategoriiScreen() = default;

QCoro::Task<> CategoriiScreen::_incarca()
{
    QPointer<CategoriiScreen> self(this);
    const int cerere = ++m_cerere;
    m_stare.loading = true;
    _construiesteLista();
    const contracte_ui::CitireLista<CategorieContract> citire = co_await contracte_ui::citesteLista(&contracte::ContracteService::getCategorii);
    if (!self || cerere != m_cerere)
        co_return;
    m_stare.loading = false;
    citire.aplica(m_stare.toate, m_stare.eroare);
    _filtreaza();
    if (!citire.exceptie.isEmpty())
        kit::snack(this, u"Eroare: "_s + citire.exceptie, contracte_ui::kRosu);
}

void CategoriiScreen::_filtreaza()
{
    m_stare.afisate = contracte::filtreazaCategorii(m_stare.toate, m_cautare->text());
    _construiesteLista();
}

void CategoriiScreen::_construiesteLista()
{
    kit::goleste(m_corp);
    if (m_stare.loading) {
        m_corp->addWidget(kit::paginaIncarcare(this));
        return;
    }
    if (m_stare.eroare) {
        kit::PaginaEroare e = kit::paginaEroare(this, 48, [this] { kit::ruleazaFundal(_incarca()); });
        e.text->setText(*m_stare.eroare);
        m_corp->addWidget(e.pagina);
        return;
    }
    if (m_stare.afisate.isEmpty()) {
        m_corp->addWidget(contracte_ui::mesajCentrat(
            m_cautare->text().isEmpty() ? u"Nicio categorie"_s : u"Niciun rezultat"_s, u"golCategorii"_s, this));
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *lista = new QWidget(scroll);
    auto *l = new QVBoxLayout(lista);
    l->setContentsMargins(0, 0, 0, 80);
    l->setSpacing(6);
    for (const CategorieContract &c : m_stare.afisate) {
        auto *card = new QFrame(lista);
        card->setObjectName(u"cardCategorie"_s);
        card->setStyleSheet(u"QFrame#cardCategorie{background:white;border:1px solid #E0E0E0;border-radius:8px;}"_s);
        auto *lc = new QHBoxLayout(card);
        auto *avatar = new QLabel(card);
        avatar->setFixedSize(40, 40);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setStyleSheet(u"background:#E8EAF6;border-radius:20px;"_s);
        avatar->setPixmap(kit::pixmapPictograma(u"category"_s, contracte_ui::kIndigo, 22));
        lc->addWidget(avatar);
        auto *texte = new QVBoxLayout;
        texte->setSpacing(2);
        auto *tip = new QLabel(c.tip, card);
        tip->setObjectName(u"tipCategorie"_s);
        tip->setTextFormat(Qt::PlainText);
        tip->setWordWrap(true);
        tip->setStyleSheet(u"font-weight:bold;border:none;"_s);
        texte->addWidget(tip);
        auto *obiect = new QLabel(c.obiect.value_or(QString()), card);
        obiect->setObjectName(u"obiectCategorie"_s);
        obiect->setTextFormat(Qt::PlainText);
        obiect->setWordWrap(true);
        obiect->setStyleSheet(u"color:#616161;border:none;"_s);
        texte->addWidget(obiect);
        lc->addLayout(texte, 1);
        auto *edit = new QToolButton(card);
        edit->setObjectName(u"editCategorie"_s);
        edit->setToolTip(u"Editează"_s);
        edit->setIcon(kit::pictograma(u"edit"_s, QColor(0x61, 0x61, 0x61), 20));
        edit->setAutoRaise(true);
        connect(edit, &QToolButton::clicked, this, [this, c] { _formular(c); });
        lc->addWidget(edit);
        l->addWidget(card);
    }
    l->addStretch(1);
    scroll->setWidget(lista);
    m_corp->addWidget(scroll);
    m_plus->raise();
}

kit::DialogSalvare *CategoriiScreen::_formular(std::optional<CategorieContract> categorie)
{
    auto *dialog = new kit::DialogSalvare(categorie ? u"Editează categorie"_s : u"Categorie nouă"_s, 400, this);
    dialog->setObjectName(u"formularCategorie"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *l = dialog->continut();
    l->setSpacing(2);
    kit::TextCrescator *tip = campCategorie(u"Tip contract *"_s, u"tipCategorieForm"_s,
                                            categorie ? categorie->tip : QString(), l, dialog);
    kit::TextCrescator *obiect = campCategorie(u"Obiect contract"_s, u"obiectCategorieForm"_s,
                                               categorie ? categorie->obiect.value_or(QString()) : QString(), l, dialog);
    kit::TextCrescator *descriere =
        campCategorie(u"Descriere"_s, u"descriereCategorieForm"_s,
                      categorie ? categorie->descriere.value_or(QString()) : QString(), l, dialog);
    descriere->setMinimumHeight(descriere->fontMetrics().lineSpacing() * 2 + 14);
    l->addStretch(1);
    dialog->setSalvare([categorie, tip, obiect, descriere]() -> QCoro::Task<> {
        const CategorieContract corp = contracte::corpCategorie(categorie, tip->text(), obiect->text(), descriere->text());
        QJsonObject raspuns;
        if (categorie)
            raspuns = co_await contracte::ContracteService::updateCategorie(corp);
        else
            raspuns = co_await contracte::ContracteService::addCategorie(corp);
        if (raspuns.value(u"success"_s) != QJsonValue(true))
            throw ApiMesajError(u"Eroare: "_s + raspuns.value(u"message"_s).toString());
    });
    connect(dialog, &QDialog::accepted, this, [this] { kit::ruleazaFundal(_incarca()); });
    dialog->open();
    return dialog;
}
