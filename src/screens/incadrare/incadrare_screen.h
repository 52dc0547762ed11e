#pragma once

#include "core/incadrare/incadrare_documente.h"

#include <QDialog>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The allocation's documents for the selected year, rendered by the server: one kind as a
// PDF (temporary folder) or a workbook (downloads), each opened with the system's
// application; the project kind also keeps an archive, one PDF per school year.
class IncadrareScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IncadrareScreen)
public:
    explicit IncadrareScreen(QString tip, QWidget *parent = nullptr);
    ~IncadrareScreen() override;

    struct Stare
    {
        bool ocupat = false;
        QString progres;
        std::optional<QString> ultimulPdf;
    };
    const Stare &stare() const { return m_stare; }
    const incadrare::TipDocument &tip() const { return m_tip; }

    QCoro::Task<> _genereazaPdf();
    QCoro::Task<> _exportExcel();
    void _deschidePdf();
    QCoro::Task<> _deschideArhiva();
    // Before a project is generated: true to go on.
    QCoro::Task<bool> _verificaArhiva();
    QCoro::Task<> _descarcaArhiva(int idAnScolar, QString anEticheta, QString tip);
    // True when the row was deleted.
    QCoro::Task<bool> _stergeDinArhiva(QJsonObject rand);

Q_SIGNALS:
    void mesaj(const QString &text, quint32 culoare);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A written file's message (`fisier`) carries the way to its folder.
    void _snack(const QString &text, quint32 culoare, const QString &fisier = {});
    void _seteazaOcupat(bool ocupat, const QString &progres = {});
    bool _poateCere(bool areSesiune, int idAn);
    void _deseneaza();
    // A document's bytes written under a fixed name (or beside it when that file is open).
    static QString _scrie(const QString &folder, const QString &nume, const QByteArray &octeti);
    void _deseneazaArhiva(QDialog *dialog, QVBoxLayout *col, QList<QJsonObject> randuri);

    incadrare::TipDocument m_tip;
    Stare m_stare;
    QPushButton *m_pdf;
    QPushButton *m_excel;
    QPushButton *m_deschide;
    QPushButton *m_arhiva = nullptr;
    QPointer<QDialog> m_dialogArhiva;
    QWidget *m_strat;
    QLabel *m_textStrat;
};
