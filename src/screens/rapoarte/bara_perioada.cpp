/*
 * Provides the period bar of the absence reports and the helpers that save an export. The bar
 * keeps two optional dates, an empty one meaning no limit at that end, and _arata rewrites its
 * labels after each change. Choosing a date loads nothing: the screen reads both ends when it
 * starts a load and turns the load button off meanwhile through setIncarcare. An export goes from
 * salveazaExport to the downloads folder, then to a snack bar and an opener.
 */
#include "screens/rapoarte/bara_perioada.h"

#include "core/api/api_errors.h"
#include "core/ceas.h"
#include "core/limite_data.h"
#include "core/rapoarte/absente_raport.h"
#include "core/rapoarte/rapoarte_secretar.h"
#include "platform/system/downloads_file.h"
#include "widgets/dialog_data.h"
#include "widgets/ecran_widget.h"
#include "widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

BaraPerioada::BaraPerioada(const QString &eticheta, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"baraPerioada"_s);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(12, 8, 12, 8);
    l->setSpacing(8);
    auto *text = new QLabel(eticheta, this);
    text->setStyleSheet(u"font-weight:bold;"_s);
    l->addWidget(text);
    const QString stil = u"QPushButton{background:white;color:#37474F;border:1px solid #90A4AE;border-radius:4px;padding:5px 12px;}"_s;
    m_butonDeLa = new QPushButton(this);
    m_butonDeLa->setObjectName(u"deLa"_s);
    m_butonDeLa->setStyleSheet(stil);
    connect(m_butonDeLa, &QPushButton::clicked, this, [this] { _pickData(true); });
    l->addWidget(m_butonDeLa);
    m_butonPanaLa = new QPushButton(this);
    m_butonPanaLa->setObjectName(u"panaLa"_s);
    m_butonPanaLa->setStyleSheet(stil);
    connect(m_butonPanaLa, &QPushButton::clicked, this, [this] { _pickData(false); });
    l->addWidget(m_butonPanaLa);
    m_totAnul = new QPushButton(u"Tot anul"_s, this);
    m_totAnul->setObjectName(u"totAnul"_s);
    m_totAnul->setFlat(true);
    m_totAnul->setStyleSheet(u"color:#1565C0;"_s);
    connect(m_totAnul, &QPushButton::clicked, this, [this] { setDate(std::nullopt, std::nullopt); });
    l->addWidget(m_totAnul);
    m_incarca = new QPushButton(u"Încarcă"_s, this);
    m_incarca->setObjectName(u"incarca"_s);
    m_incarca->setStyleSheet(u"QPushButton{background:#1565C0;color:white;border:none;border-radius:4px;"
                             u"padding:6px 18px;font-weight:bold;}QPushButton:disabled{background:#BDBDBD;}"_s);
    connect(m_incarca, &QPushButton::clicked, this, &BaraPerioada::incarca);
    l->addWidget(m_incarca);
    // One height keeps the buttons level, although their style sheets set different paddings.
    for (QPushButton *b : {m_butonDeLa, m_butonPanaLa, m_totAnul, m_incarca})
        b->setFixedHeight(34);
    l->addStretch(1);
    _arata();
}

// Replaces both ends at once; nullopt clears one. The order of the two dates is not checked here.
void BaraPerioada::setDate(std::optional<QDate> deLa, std::optional<QDate> panaLa)
{
    m_deLa = deLa;
    m_panaLa = panaLa;
    _arata();
}

// Only the load button is blocked; the dates can still be changed during a load.
void BaraPerioada::setIncarcare(bool incarca)
{
    m_incarca->setEnabled(!incarca);
}

void BaraPerioada::_arata()
{
    m_butonDeLa->setText(u"De la: "_s + absente_raport::fmtRo(m_deLa));
    m_butonPanaLa->setText(u"Până la: "_s + absente_raport::fmtRo(m_panaLa));
    // Offered only while there is a date to clear.
    m_totAnul->setVisible(m_deLa || m_panaLa);
}

void BaraPerioada::_pickData(bool deLa)
{
    // The dialog starts from the date already set at this end, or from today if there is none.
    const std::optional<QDate> acum = deLa ? m_deLa : m_panaLa;
    auto *dialog = new kit::DialogData(deLa ? u"De la"_s : u"Până la"_s, LimiteData::implicite(),
                                       acum.value_or(ceas::azi()), this);
    connect(dialog, &kit::DialogData::aleasa, this, [this, deLa](QDate data) {
        if (deLa)
            m_deLa = data;
        else
            m_panaLa = data;
        _arata();
    });
    // Returns at once; the choice arrives later through the connection above.
    dialog->open();
}

namespace rapoarte_ecrane {

// Cuts the first "Exception: " wherever it stands, 11 characters with the space: "Eroare:
// Exception: timp depășit" becomes "Eroare: timp depășit".
QString mesajFaraPrefix(const std::exception &e)
{
    QString mesaj = mesajEroare(e);
    const qsizetype la = mesaj.indexOf(u"Exception: "_s);
    if (la >= 0)
        mesaj.remove(la, 11);
    return mesaj;
}

void salveazaExport(QWidget *ecran, const QString &numeFisier, const QByteArray &bytes, const QString &mesajSalvat,
                    const std::function<bool(const QString &, QString *)> &deschizator)
{
    QString cale;
    try {
        cale = platform::saveToDownloads(numeFisier, bytes);
    } catch (const std::exception &e) {
        // A failed save is reported only if the screen is still shown; in both cases nothing is
        // opened.
        if (ecran->isVisible())
            kit::snack(ecran, u"Eroare export: "_s + mesajFaraPrefix(e), rapoarte_secretar::kRosu);
        return;
    }
    // When the user has moved on, the file stays saved, but no message appears and nothing opens.
    if (!ecran->isVisible())
        return;
    kit::snack(ecran, mesajSalvat, rapoarte_secretar::kVerde);
    QString motiv;
    // An opener given by the caller takes the place of the usual one.
    if (deschizator)
        deschizator(cale, &motiv);
    else
        kit::EcranWidget(ecran).deschide(cale, &motiv);
}

} // namespace rapoarte_ecrane
