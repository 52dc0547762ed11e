#pragma once

#include "platform/ui/pdf_preview_dialog.h"
#include "screens/diriginte/diriginte_ui.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>


class QBoxLayout;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
struct RandCard;
}

// The form tutor's "Carnet Elev" tab: the class's pupils on the left, the chosen pupil's
// record book on the right, and the record-book PDF in a preview that saves it under
// Documents/Rapoarte. Only the reply for the pupil chosen last is shown.
class CarnetElevTab final : public diriginte_ui::TabDiriginte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CarnetElevTab)
public:
    explicit CarnetElevTab(QWidget *parent = nullptr);

    const QList<QJsonObject> &elevi() const { return m_elevi; }
    std::optional<int> idSelectat() const { return m_idSelectat; }
    const std::optional<QJsonObject> &carnet() const { return m_carnet; }
    bool seIncarcaCarnetul() const { return m_incarcaCarnet; }
    // The preview opened last, while it is open (tests).
    platform::PdfPreviewDialog *previzualizare() const { return m_previzualizare; }

    QCoro::Task<> _loadCarnet(QJsonObject elev);
    QCoro::Task<> _generateCarnetPdf(QString nume, QJsonArray discipline);

Q_SIGNALS:
    // A record book, or its failure, was shown.
    void carnetIncarcat();

protected:
    QCoro::Task<> _load() override;

private:
    void _deseneaza();
    void _deseneazaDreapta();
    void _marcheazaSelectia();
    QWidget *_buildCarnet(QWidget *parent);
    kit::RandCard _randElev(const QJsonObject &elev, int pozitie) const;

    QList<QJsonObject> m_elevi;
    std::optional<int> m_idSelectat;
    std::optional<QJsonObject> m_carnet;
    bool m_incarcaCarnet = false;
    quint64 m_cerereCarnet = 0;
    QPointer<QVBoxLayout> m_dreapta;
    QPointer<kit::ListaCarduri> m_lista;
    QPointer<platform::PdfPreviewDialog> m_previzualizare;
};
