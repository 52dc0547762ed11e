/*
 * Runs an asynchronous save inside an open dialog and accepts the dialog once it succeeds.
 * salveazaDeschis does the work for both classes: it disables the button, awaits the save, then
 * accepts the dialog or shows the failure's text. DialogSalvare calls it from its save button,
 * while DialogSalvabil calls it from accept(). The dialog is held by QPointer and checked again
 * after the wait, because it may be destroyed meanwhile.
 */
#include "widgets/dialog_salvare.h"

#include "foundation/api_errors.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {

DialogSalvare::DialogSalvare(const QString &titlu, int latime, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(titlu);
    setMinimumWidth(latime);
    auto *root = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    m_continut = new QVBoxLayout(pagina);
    m_continut->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(pagina);
    root->addWidget(scroll, 1);
    m_eroare = eroareSalvare(this);
    root->addWidget(m_eroare);
    auto *butoane = new QDialogButtonBox(this);
    m_anuleaza = butoane->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole);
    m_anuleaza->setObjectName(u"anuleaza"_s);
    m_salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    m_salveaza->setObjectName(u"salveaza"_s);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(butoane, &QDialogButtonBox::accepted, this, [this] {
        // The lambda captures nothing and takes the dialog as a parameter, because parameters are
        // kept in the coroutine's frame while captures would die with the lambda.
        [](QPointer<DialogSalvare> self) -> QCoro::Task<> {
            try {
                if (self)
                    co_await self->_salveaza();
            } catch (...) {
            }
        }(this);
    });
    root->addWidget(butoane);
}

void DialogSalvare::setTextSalveaza(const QString &text)
{
    m_salveaza->setText(text);
}

void DialogSalvare::setTextAnuleaza(const QString &text)
{
    m_anuleaza->setText(text);
}

void DialogSalvare::ascundeEroare()
{
    m_eroare->hide();
}

QString DialogSalvare::eroare() const
{
    return m_eroare->isVisible() ? m_eroare->text() : QString();
}

QCoro::Task<> DialogSalvare::_salveaza()
{
    if (m_inLucru || !m_salvare)
        co_return;
    QPointer<DialogSalvare> self(this);
    m_inLucru = true;
    co_await salveazaDeschis(this, m_salveaza, m_eroare, m_salvare);
    if (!self)
        co_return;
    m_inLucru = false;
    // isHidden() tells whether the line itself was hidden, so a refusal is reported even if the
    // dialog is not on screen at that moment.
    if (!m_eroare->isHidden())
        Q_EMIT eroareAfisata(m_eroare->text());
}

QLabel *eroareSalvare(QWidget *parent)
{
    auto *eroare = new QLabel(parent);
    eroare->setObjectName(u"eroareDialog"_s);
    eroare->setTextFormat(Qt::PlainText);
    eroare->setWordWrap(true);
    eroare->setStyleSheet(u"color:#D32F2F;font-weight:bold;"_s);
    eroare->hide();
    return eroare;
}

QCoro::Task<> salveazaDeschis(QPointer<QDialog> dialog, QPointer<QWidget> buton, QPointer<QLabel> eroare,
                                  std::function<QCoro::Task<>()> salvare)
{
    if (!dialog || salvareInCurs(dialog))
        co_return;
    if (buton)
        buton->setEnabled(false);
    if (eroare)
        eroare->hide();
    QString text;
    bool oprita = false;
    {
        // Esc and the close button wait for the answer, which the dialog then reports.
        const GardaSalvare garda(dialog);
        try {
            // The parameter salvare holds the function object for the whole wait, so what a
            // coroutine lambda captured stays valid.
            co_await salvare();
        } catch (const SalvareOprita &) {
            // SalvareOprita is no std::exception; without its own handler, catch (...) would show
            // "Eroare".
            oprita = true;
        } catch (const std::exception &e) {
            text = mesajEroare(e);
            // Empty text means success further down, so a failure without a message must get one
            // or the dialog would be accepted.
            if (text.isEmpty())
                text = u"Eroare"_s;
        } catch (...) {
            text = u"Eroare"_s;
        }
    }
    if (!dialog)
        co_return;
    if (buton)
        buton->setEnabled(true);
    if (oprita)
        co_return;
    if (text.isEmpty()) {
        dialog->accept();
        co_return;
    }
    if (eroare) {
        eroare->setText(text);
        eroare->show();
    }
}

void DialogSalvabil::setLocSalvare(QWidget *buton, QLabel *eroare)
{
    m_buton = buton;
    m_eroare = eroare;
}

void DialogSalvabil::accept()
{
    // m_salvat is spent on the call it lets through, so a dialog shown again saves anew on its
    // next accept().
    if (!m_salvare || m_salvat) {
        m_salvat = false;
        QDialog::accept();
        return;
    }
    // The save's success accepts again, this time through.
    QPointer<DialogSalvabil> self(this);
    std::function<QCoro::Task<>()> salvare = [self, s = m_salvare]() -> QCoro::Task<> {
        // A throw leaves the flag unset, so a failed save cannot let the next accept() through.
        co_await s();
        if (self)
            self->m_salvat = true;
    };
    ruleazaFundal(salveazaDeschis(this, m_buton, m_eroare, std::move(salvare)));
}

} // namespace kit
