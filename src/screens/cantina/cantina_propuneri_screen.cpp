/*
 * Sends the administrator a subject picked from a fixed list and a free message. A click on the
 * button runs _trimite, which checks the text, awaits the API call and shows the outcome in a
 * snack. m_stare.sending is the state they share: _arataTrimitere turns it into the look of the
 * button and has to be called after each change of it.
 */
#include "screens/cantina/cantina_propuneri_screen.h"

#include "core/api_service.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cantina/cantina_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/text_simplu.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CantinaPropuneriScreen::CantinaPropuneriScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"cantinaPropuneriScreen"_s);
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Propuneri & observații"_s, this).bara);
    auto *corp = new QWidget(this);
    corp->setMaximumWidth(820);
    auto *l = new QVBoxLayout(corp);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(10);
    l->addWidget(kit::textSimplu(u"Trimite o propunere sau observație administratorului (ex: o bancă lipsă din "
                                      u"listă, o sugestie, o problemă). Se trimite pe email și e verificată."_s,
                                      corp, u"color:#757575;font-size:9pt;"_s, u"explicatie"_s));
    l->addWidget(new QLabel(u"Subiect"_s, corp));
    m_subiect = new QComboBox(corp);
    m_subiect->setObjectName(u"subiect"_s);
    m_subiect->addItems(subiecte());
    // Connected after the items are added, so the selection of the first item is not reported
    // here. The default of Stare::subiect must therefore equal the first entry of subiecte().
    connect(m_subiect, &QComboBox::currentTextChanged, this, [this](const QString &t) { m_stare.subiect = t; });
    l->addWidget(m_subiect);
    l->addWidget(new QLabel(u"Mesaj"_s, corp));
    m_mesaj = new QPlainTextEdit(corp);
    m_mesaj->setObjectName(u"mesaj"_s);
    m_mesaj->setPlaceholderText(u"Scrie aici propunerea/observația…"_s);
    // Room for six lines of text in the field's font, plus 16 pixels.
    m_mesaj->setFixedHeight(QFontMetrics(m_mesaj->font()).lineSpacing() * 6 + 16);
    l->addWidget(m_mesaj);
    m_trimite = new QPushButton(kit::pictograma(u"send"_s, QColor(0x42, 0x42, 0x42), 18), u"Trimite administratorului"_s, corp);
    m_trimite->setObjectName(u"trimite"_s);
    connect(m_trimite, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_trimite()); });
    l->addWidget(m_trimite, 0, Qt::AlignLeft);
    l->addStretch(1);
    root->addWidget(corp, 1);
    _arataTrimitere();
    // A message typed and not sent is asked about when the page is left; sending is no save.
    new kit::GardaModificari(this, [this] { return !m_mesaj->toPlainText().trimmed().isEmpty(); });
}

const QStringList &CantinaPropuneriScreen::subiecte()
{
    static const QStringList s{u"Propunere bancă nouă"_s, u"Observație / problemă"_s, u"Sugestie de îmbunătățire"_s,
                               u"Altă propunere"_s};
    return s;
}

void CantinaPropuneriScreen::_arataTrimitere()
{
    m_trimite->setEnabled(!m_stare.sending);
    // While sending, a small ring stands where the send icon was.
    kit::inelInButon(m_trimite, m_stare.sending, 16, QColor(0x42, 0x42, 0x42));
}

QCoro::Task<> CantinaPropuneriScreen::_trimite()
{
    // The button is disabled while sending, but the method is public, so the flag also stops a
    // direct call.
    if (m_stare.sending)
        co_return;
    const QString mesaj = m_mesaj->toPlainText().trimmed();
    if (mesaj.isEmpty()) {
        cantina_ui::snack(this, u"Scrie mesajul propunerii."_s, cantina_ui::kPortocaliu);
        co_return;
    }
    QPointer<CantinaPropuneriScreen> self(this);
    m_stare.sending = true;
    _arataTrimitere();
    // A copy is moved into the request, so m_stare.subiect keeps its value for the next message.
    QString subiect = m_stare.subiect;
    try {
        co_await apiServiceProvider().cantinaPropunere(std::move(subiect), mesaj);
        if (!self)
            co_return;
        cantina_ui::snack(this, u"Trimis administratorului. Mulțumim!"_s, cantina_ui::kVerde);
        // Cleared only after a success. The empty field also means that leaving the page no longer
        // raises the question about unsent text.
        m_mesaj->clear();
    } catch (...) {
        if (!self)
            co_return;
        // The message stays in the field, so it can be sent again without retyping.
        cantina_ui::snack(this, mesajEroare(std::current_exception()), cantina_ui::kRosu);
    }
    // Success and failure both arrive here; with the flag left set, the button would stay disabled
    // and later calls would return at once.
    m_stare.sending = false;
    _arataTrimitere();
}
