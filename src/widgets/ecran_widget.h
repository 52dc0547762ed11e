#pragma once

#include "services/ecran_apelant.h"

#include <QPointer>
#include <QWidget>

namespace kit {

// A screen as a document generator sees it: shown while its widget lives and is visible,
// opens files with the default application, shows messages as snack bars on the widget.
class EcranWidget final : public EcranApelant
{
public:
    explicit EcranWidget(QWidget *ecran);

    bool esteAfisat() const override;
    // Only an existing local file is handed over; the reason names the path.
    bool deschide(const QString &cale, QString *motiv) override;
    // The reason `deschide` gives for a written file that no program opened.
    static QString motivNedeschis(const QString &cale);
    void arataMesaj(const QString &text) override;
    // The message with "Arată în folder".
    void arataNedeschis(const QString &cale, const QString &text) override;

private:
    QPointer<QWidget> m_ecran;
};

} // namespace kit
