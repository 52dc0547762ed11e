/*
 * Declares a widget that keeps what it shows in one Stare value, apart from the child widgets that
 * present it. Its operations are QCoro tasks that take their arguments by value, so a suspended
 * one still owns its data after the caller has returned. Outside code reads the state through a
 * const reference and has two signals to listen to. File choosers are handed in through a setter,
 * which leaves their ownership with the caller.
 */
#pragma once

#include "core/portofoliu/catalog_portofoliu.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
struct RandCard;
}
namespace platform {
class FileDialogs;
}

// The teacher's portfolio home: the notices and the legal frame, the status card, the
// templates by section (each opening its wizard), the scanned uploads, the documents with
// search, filters, sort and their actions, the OPIS and the support message. The operations
// are public so that tests drive them as the buttons do.
class PortofoliuScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortofoliuScreen)
public:
    // The defaults describe a screen before its first load: loading is true, the lists are empty
    // and no error is set.
    struct Stare
    {
        QList<QJsonObject> documente;
        QList<QJsonObject> sabloane;
        QList<QJsonObject> filtrate;
        QJsonObject stadiu;
        bool diriginte = false;
        QString clasaDiriginte;
        bool loading = true;
        // Optional, so having no error stays distinct from an error whose text is empty.
        std::optional<QString> eroare;
        portofoliu::FiltreDocumente filtre;
        QString cautareSabloane;
        bool bannerDeschis = false;
    };

    explicit PortofoliuScreen(QWidget *parent = nullptr);
    // Defined out of line because m_dialoguriSistem is a unique_ptr to a type only declared here,
    // and destroying it needs the complete type.
    ~PortofoliuScreen() override;

    // This refers to the live state, so copy it to compare values from before and after an
    // operation.
    const Stare &stare() const { return m_stare; }
    // The pointer is stored without taking ownership, so the object must outlive its use by the
    // screen.
    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }

    QCoro::Task<> _loadAll();
    void _aplicaFiltreSiSortare();
    QCoro::Task<> _genereazaDocument(QJsonObject sablon);
    QCoro::Task<> _genereazaOpis();
    QCoro::Task<> _stergeDocument(QJsonObject document);
    QCoro::Task<> _uploadDocument();
    QCoro::Task<> _uploadDocumentTipDirect(QString cod, QString denumire);
    QCoro::Task<> _editeazaNrDataInreg(QJsonObject document);

Q_SIGNALS:
    void redesenat();
    void mesaj(const QString &text);

private:
    struct Registrare
    {
        QString nr;
        QString data;
    };
    struct FisierScan
    {
        QString nume;
        QByteArray octeti;
    };

    // A default QColor is invalid, which lets a call without a colour be told from one that picks
    // it.
    void _snack(const QString &text, const QColor &culoare = {});
    void _deseneaza();
    void _deseneazaAntet();
    void _deseneazaSabloane();
    void _deseneazaFiltre();
    void _deseneazaDocumente();
    QWidget *_cardStadiu(QWidget *parent);
    kit::RandCard _randDocument(const QJsonObject &doc) const;
    void _actiuneDocument(const QJsonObject &doc, const QString &cheie);
    QWidget *_buildUploadButton(QWidget *parent);
    QWidget *_blocFeedback(QWidget *parent);
    // The QPointer arguments turn null if the dialog or label is destroyed while the coroutine is
    // suspended, so test them again after each co_await.
    QCoro::Task<std::optional<FisierScan>> _alegeScan(QPointer<QDialog> dialog, QPointer<QLabel> eroare);
    QCoro::Task<> _trimiteScan(QPointer<QDialog> dialog, QPointer<QPushButton> buton, QPointer<QLabel> eroare,
                               QString tip, QString titlu, std::optional<QString> descriere, Registrare reg);
    void _deschideAdresa(const QString &adresa);
    platform::FileDialogs &_dialoguri();

    Stare m_stare;
    int m_generatie = 0;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_textEroare = nullptr;
    QWidget *m_continut = nullptr;
    QVBoxLayout *m_antet = nullptr;
    QVBoxLayout *m_listaSabloane = nullptr;
    QWidget *m_cardSabloane = nullptr;
    QLineEdit *m_cautareSabloane = nullptr;
    QLabel *m_titluDocumente = nullptr;
    QComboBox *m_sortare = nullptr;
    QLineEdit *m_cautareDocumente = nullptr;
    QWidget *m_filtre = nullptr;
    kit::ListaCarduri *m_listaDocumente = nullptr;
    QWidget *m_faraDocumente = nullptr;
    QLabel *m_textFaraDocumente = nullptr;
    // This one is owned and dies with the screen, while m_dialoguri below is only borrowed.
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;
};
