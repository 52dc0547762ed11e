#pragma once

#include <QByteArray>
#include <QDialog>
#include <QJsonObject>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;
namespace platform {
class FileDialogs;
} // namespace platform

// "Semnătură & Ștampilă": the subscriber's two images on the back office, read again at
// every opening, each with its upload (PNG or JPEG) and delete.
class SemnaturaStampilaDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SemnaturaStampilaDialog)
public:
    enum class Imagine { semnatura, stampila };

    SemnaturaStampilaDialog(platform::FileDialogs &dialoguri, QWidget *dashboard);

    bool loading() const { return m_loading; }
    const std::optional<QByteArray> &imagine(Imagine tip) const;

    QCoro::Task<> _incarca();
    QCoro::Task<> _incarcaImagine(Imagine tip);
    QCoro::Task<> _sterge(Imagine tip);

private:
    QCoro::Task<> _aplicaRaspuns(Imagine tip, QCoro::Task<QJsonObject> cerere, std::optional<QByteArray> nou,
                                 QString mesaj);
    void _deseneaza();
    QWidget *_buildImagineTile(Imagine tip, QWidget *parent);
    void _arataEroare(const QString &mesaj);

    platform::FileDialogs &m_dialoguri;
    QWidget *m_dashboard;
    bool m_loading = true;
    std::optional<QByteArray> m_semnatura;
    std::optional<QByteArray> m_stampila;
    QVBoxLayout *m_continut = nullptr;
    QLabel *m_eroare = nullptr;
};
