#pragma once

#include <QDialog>
#include <QJsonObject>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QStackedWidget;
namespace kit {
class ListaCarduri;
}

// Links a certificate to a pupil of the unit's own base: a search that runs once by itself
// after the dialog is first shown, then on Enter or "Caută"; a tapped pupil closes it.
class CertLegaElevDialog final : public QDialog
{
    Q_OBJECT
public:
    CertLegaElevDialog(const QJsonObject &certificat, QString subtip, QWidget *parent = nullptr);

    // The tapped pupil, when the dialog was accepted.
    const std::optional<QJsonObject> &ales() const { return m_ales; }
    QCoro::Task<> cauta();
    kit::ListaCarduri *lista() const { return m_lista; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _rezultate();

    QString m_subtip;
    QLineEdit *m_cautare = nullptr;
    QStackedWidget *m_zona = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QList<QJsonObject> m_elevi;
    bool m_cauta = false;
    bool m_primaProgramata = false;
    int m_cerere = 0;
    std::optional<QJsonObject> m_ales;
};
