#pragma once

#include "core/documente_word/generare_document_logic.h"
#include "widgets/dialog_salvare.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
namespace contracte_ui {
class LinieData;
}
namespace kit {
class ListaCarduri;
} // namespace kit

namespace contracte {

// Which program took the generated document: Word, then LibreOffice, then the system's default.
enum class ProgramDeschis { word, libreOffice, implicit, niciunul };
// Throws what the temporary copy or the start of a program throws.
ProgramDeschis deschideGenerat(qint64 id, const QString &fisierNume, const QByteArray &bytes);
// The green message naming the program that actually opened it.
QString mesajDeschis(ProgramDeschis program);

// "Selectează cadru / client": search, kind chips, persons before firms.
class PickerClientDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PickerClientDialog)
public:
    PickerClientDialog(QList<Client> clienti, QWidget *parent);

    std::optional<Client> ales() const { return m_ales; }
    QList<Client> afisati() const { return m_afisati; }
    void alegeTip(std::optional<TipPersoana> tip);

private:
    void _filtreaza();

    QList<Client> m_clienti;
    QList<Client> m_afisati;
    std::optional<TipPersoana> m_tip;
    std::optional<Client> m_ales;
    QLineEdit *m_cautare;
    QList<QPushButton *> m_chips;
    kit::ListaCarduri *m_lista;
};

// The generation dialog: automatic values, the client of a contract-like template, the
// manual fields and the document's metadata. "Generează" with an empty title stays open.
class DialogGenerareDocument final : public kit::DialogSalvabil
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogGenerareDocument)
public:
    DialogGenerareDocument(TemplatePersonal t, CampuriGenerare campuri, bool contractLike, QList<Client> clienti,
                           QWidget *parent);

    // The chosen client's mapping over the manual fields it has values for.
    void alegeClient(const Client &c);
    QCoro::Task<> _pickerClient();

    QList<std::pair<QString, QString>> manuale() const;
    QString titlu() const;
    QString observatii() const;
    QDate data() const;
    const std::optional<Client> &client() const { return m_client; }

private:
    void _arataClient();
    void _genereaza();

    TemplatePersonal m_template;
    CampuriGenerare m_campuri;
    QList<Client> m_clienti;
    std::optional<Client> m_client;
    QMap<QString, QLineEdit *> m_manuale;
    QVBoxLayout *m_clientBox = nullptr;
    QLineEdit *m_titlu;
    contracte_ui::LinieData *m_data;
    QPlainTextEdit *m_observatii;
};

// "Folosește": download, placeholders, the dialog, the filled document stored as a draft
// and opened. `ocupat` is set while the flow prepares or stores, so a second press waits.
QCoro::Task<> folosesteTemplate(QPointer<QWidget> ecran, TemplatePersonal t, std::shared_ptr<bool> ocupat);

} // namespace contracte
