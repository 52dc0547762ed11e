#include "screens/contracte/servicii_screen.h"

#include "core/api/api_errors.h"
#include "core/contracte/contracte_service.h"
#include "core/contracte/module_servicii_logic.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_salvare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/text_crescator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QWidget *campServiciu(const QString &eticheta, QWidget *control, QWidget *parent, QLabel **eroare = nullptr)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto *t = new QLabel(eticheta, w);
    t->setStyleSheet(u"color:#616161;font-size:9pt;"_s);
    l->addWidget(t);
    control->setParent(w);
    l->addWidget(control);
    if (eroare) {
        *eroare = new QLabel(w);
        (*eroare)->setTextFormat(Qt::PlainText);
        (*eroare)->setStyleSheet(u"color:#D32F2F;font-size:9pt;"_s);
        (*eroare)->hide();
        l->addWidget(*eroare);
    }
    return w;
}

} // namespace

ServiciiScreen::ServiciiScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"serviciiScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    m_corp = new QVBoxLayout;
    m_corp->setContentsMargins(0, 0, 0, 0);
    root->addLayout(m_corp, 1);
    m_plus = contracte_ui::butonPlus(u"plusServiciu"_s, this);
    connect(m_plus, &QToolButton::clicked, this, [this] { _formular(std::nullopt); });
    _construiesteLista();
    kit::ruleazaFundal(_incarca());
}

ServiciiScreen::~ServiciiScreen() = default;

QCoro::Task<> ServiciiScreen::_incarca()
{
    QPointer<ServiciiScreen> self(this);
    const int cerere = ++m_cerere;
    m_stare.loading = true;
    _construiesteLista();
    const contracte_ui::CitireLista<Serviciu> citire =
        co_await contracte_ui::citesteLista(&contracte::ContracteService::getServicii);
    if (!self || cerere != m_cerere)
        co_return;
    m_stare.loading = false;
    // A reading that throws leaves the previous list, without a message.
    citire.aplica(m_stare.servicii, m_stare.eroare);
    _construiesteLista();
}

void ServiciiScreen::_construiesteLista()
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
    if (m_stare.servicii.isEmpty()) {
        m_corp->addWidget(contracte_ui::mesajCentrat(u"Niciun serviciu"_s, u"golServicii"_s, this));
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *lista = new QWidget(scroll);
    auto *l = new QVBoxLayout(lista);
    l->setContentsMargins(0, 0, 0, 80);
    l->setSpacing(6);
    for (const Serviciu &s : std::as_const(m_stare.servicii)) {
        auto *card = new QFrame(lista);
        card->setObjectName(u"cardServiciu"_s);
        card->setStyleSheet(u"QFrame#cardServiciu{background:white;border:1px solid #E0E0E0;border-radius:8px;}"_s);
        auto *lc = new QHBoxLayout(card);
        auto *avatar = new QLabel(card);
        avatar->setFixedSize(40, 40);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setStyleSheet(u"background:#E8EAF6;border-radius:20px;"_s);
        avatar->setPixmap(kit::pixmapPictograma(u"build"_s, contracte_ui::kIndigo, 22));
        lc->addWidget(avatar);
        auto *texte = new QVBoxLayout;
        texte->setSpacing(2);
        auto *nume = new QLabel(s.denumire, card);
        nume->setObjectName(u"numeServiciu"_s);
        nume->setTextFormat(Qt::PlainText);
        nume->setWordWrap(true);
        nume->setStyleSheet(u"font-weight:bold;border:none;"_s);
        texte->addWidget(nume);
        auto *sub = new QLabel(contracte::subtitluServiciu(s), card);
        sub->setObjectName(u"subtitluServiciu"_s);
        sub->setTextFormat(Qt::PlainText);
        sub->setStyleSheet(u"color:#616161;border:none;"_s);
        texte->addWidget(sub);
        lc->addLayout(texte, 1);
        auto *edit = new QToolButton(card);
        edit->setObjectName(u"editServiciu"_s);
        edit->setToolTip(u"Editează"_s);
        edit->setIcon(kit::pictograma(u"edit"_s, QColor(0x61, 0x61, 0x61), 20));
        edit->setAutoRaise(true);
        connect(edit, &QToolButton::clicked, this, [this, s] { _formular(s); });
        lc->addWidget(edit);
        l->addWidget(card);
    }
    l->addStretch(1);
    scroll->setWidget(lista);
    m_corp->addWidget(scroll);
    m_plus->raise();
}

kit::DialogSalvare *ServiciiScreen::_formular(std::optional<Serviciu> serviciu)
{
    auto *dialog = new kit::DialogSalvare(serviciu ? u"Editează serviciu"_s : u"Serviciu nou"_s, 400, this);
    dialog->setObjectName(u"formularServiciu"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *l = dialog->continut();
    l->setSpacing(8);
    auto *denumire = new QLineEdit(serviciu ? serviciu->denumire : QString(), dialog);
    denumire->setObjectName(u"denumireServiciu"_s);
    l->addWidget(campServiciu(u"Denumire *"_s, denumire, dialog));
    auto *descriere = new kit::TextCrescator(dialog, 6);
    descriere->setObjectName(u"descriereServiciu"_s);
    descriere->setText(serviciu ? serviciu->descriere.value_or(QString()) : QString());
    descriere->setMinimumHeight(descriere->fontMetrics().lineSpacing() * 2 + 14);
    l->addWidget(campServiciu(u"Descriere"_s, descriere, dialog));
    auto *unitate = new QLineEdit(serviciu ? serviciu->unitateMasura.value_or(QString()) : QString(), dialog);
    unitate->setObjectName(u"unitateServiciu"_s);
    auto *pret = new QLineEdit(serviciu && serviciu->pretUnitar ? contracte::textPret(*serviciu->pretUnitar) : QString(),
                               dialog);
    pret->setObjectName(u"pretServiciu"_s);
    pret->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLabel *eroarePret = nullptr;
    auto *rand = new QHBoxLayout;
    rand->addWidget(campServiciu(u"UM (oră, lună, buc)"_s, unitate, dialog), 1, Qt::AlignTop);
    rand->addWidget(campServiciu(u"Preț unitar"_s, pret, dialog, &eroarePret), 1, Qt::AlignTop);
    eroarePret->setObjectName(u"eroarePretServiciu"_s);
    l->addLayout(rand);
    l->addStretch(1);
    dialog->setSalvare([serviciu, denumire, descriere, unitate, pret, eroarePret]() -> QCoro::Task<> {
        const contracte::CorpServiciu corp =
            contracte::corpServiciu(serviciu, denumire->text(), descriere->text(), unitate->text(), pret->text());
        eroarePret->setText(corp.eroarePret);
        eroarePret->setVisible(!corp.eroarePret.isEmpty());
        if (!corp.serviciu)
            throw ApiMesajError(corp.eroarePret);
        const Serviciu s = *corp.serviciu;
        QJsonObject raspuns;
        if (serviciu)
            raspuns = co_await contracte::ContracteService::updateServiciu(s);
        else
            raspuns = co_await contracte::ContracteService::addServiciu(s);
        if (raspuns.value(u"success"_s) != QJsonValue(true)) {
            const QString mesaj = raspuns.value(u"message"_s).toString();
            throw ApiMesajError(mesaj.isEmpty() ? u"Eroare"_s : mesaj);
        }
    });
    connect(dialog, &QDialog::accepted, this, [this] { kit::ruleazaFundal(_incarca()); });
    dialog->open();
    return dialog;
}
