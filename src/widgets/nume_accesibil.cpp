#include "widgets/nume_accesibil.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTextDocument>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;

namespace kit {
namespace {

// The name this filter gave: while the button still bears it, a new tooltip replaces it.
constexpr const char *kNumeDinTooltip = "veridanNumeDinTooltip";

QString primaLinieTooltip(const QString &tooltip)
{
    const QString text = Qt::mightBeRichText(tooltip) ? QTextDocumentFragment::fromHtml(tooltip).toPlainText() : tooltip;
    return text.section(u'\n', 0, 0).trimmed();
}

void numesteDinTooltip(QAbstractButton *buton)
{
    if (!buton->text().trimmed().isEmpty())
        return;
    const QString dat = buton->property(kNumeDinTooltip).toString();
    const bool alNostru = !dat.isEmpty() && buton->accessibleName() == dat;
    if (!buton->accessibleName().isEmpty() && !alNostru)
        return;
    const QString nume = primaLinieTooltip(buton->toolTip());
    if (nume == buton->accessibleName())
        return;
    buton->setAccessibleName(nume);
    buton->setProperty(kNumeDinTooltip, nume);
}

class FiltruNumeAccesibil final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::ToolTipChange)
            if (auto *buton = qobject_cast<QAbstractButton *>(obj))
                numesteDinTooltip(buton);
        return false;
    }
};

void instaleazaLaPornireNumeAccesibile()
{
    instaleazaNumeAccesibile();
}

Q_COREAPP_STARTUP_FUNCTION(instaleazaLaPornireNumeAccesibile)

} // namespace

void instaleazaNumeAccesibile()
{
    static QPointer<FiltruNumeAccesibil> filtru;
    if (filtru || !QCoreApplication::instance())
        return;
    filtru = new FiltruNumeAccesibil(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtru);
}

} // namespace kit
