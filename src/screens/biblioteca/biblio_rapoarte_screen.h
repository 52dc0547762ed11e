#pragma once

#include "core/biblioteca/rapoarte_biblio.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

class ApiBiblioteca;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace platform {
class BackgroundWorker;
class FileDialogs;
} // namespace platform

// The librarian's reports: one of nine kinds, a sort and the filters the kind takes; the
// server computes the report, the screen previews its first 100 rows and lays out the whole
// of it as a PDF table or catalogue cards, or as a workbook. The documents are built on a
// background worker while the busy flag holds the buttons.
class BiblioRapoarteScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiblioRapoarteScreen)
public:
    explicit BiblioRapoarteScreen(QWidget *parent = nullptr);
    ~BiblioRapoarteScreen() override;

    struct Stare
    {
        biblioteca::AlegereRaport alegere;
        QList<QJsonObject> gestiuni;
        QList<QJsonObject> locatii;
        biblioteca::Raport raport;
        bool ocupat = false;
        bool incarcat = false;
        bool initGata = false;
    };
    const Stare &stare() const { return m_stare; }
    net::Query _params() const { return biblioteca::_params(m_stare.alegere); }

    QCoro::Task<bool> _incarcaIntern();
    QCoro::Task<bool> _asiguraDate();
    QCoro::Task<> _incarca();
    QCoro::Task<> _exportaPdf();
    QCoro::Task<> _exportaExcel();

    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }
    // The last PDF written to the temporary folder.
    QString ultimulPdf() const { return m_ultimulPdf; }

private:
    QCoro::Task<> _init();
    QCoro::Task<> _exporta(bool pdf);
    void _scriePdf(const QString &tip, const QByteArray &pdf);
    QCoro::Task<> _salveazaExcel(QString tip, QByteArray xlsx);
    void _alegeFel(const QString &tip);
    void _redeseneaza();
    void _preview();
    QWidget *_cardFiltre();
    void _umpleListe();

    ApiBiblioteca &m_api;
    Stare m_stare;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;
    platform::BackgroundWorker *m_lucrator = nullptr;
    QString m_ultimulPdf;

    QComboBox *m_fel = nullptr;
    QWidget *m_ordonareBloc = nullptr;
    QComboBox *m_ordonare = nullptr;
    QWidget *m_filtre = nullptr;
    QList<std::pair<QWidget *, std::function<bool(const QString &)>>> m_controale;
    QLineEdit *m_czu = nullptr;
    QComboBox *m_material = nullptr;
    QComboBox *m_gestiune = nullptr;
    QComboBox *m_locatie = nullptr;
    QLineEdit *m_dela = nullptr;
    QLineEdit *m_panaLa = nullptr;
    QComboBox *m_stareImp = nullptr;
    QLineEdit *m_dataDe = nullptr;
    QLineEdit *m_dataLa = nullptr;
    QComboBox *m_tipClient = nullptr;
    QPushButton *m_previzualizeaza = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_excel = nullptr;
    QVBoxLayout *m_preview = nullptr;
};
