/*
 * Declares the diploma screen on top of the shared overprint list, which calls back into it
 * through the overrides below. The import's progress lives in Stare beside the inherited list
 * state, so one object describes what is drawn.
 */
#pragma once

#include "core/overprint/formular_diploma.h"
#include "screens/overprint/ecran_lista_overprint.h"

#include <QJsonObject>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace platform {
// Enough for a pointer and a unique_ptr member, as long as the destructor is defined where the
// type is complete.
class FileDialogs;
}

// The BAC diplomas of the selected school year: import of the exam application's workbook
// under a session, the common data, the local filters, and each diploma's print screen.
class DiplomeBacScreen final : public EcranListaOverprint
{
    Q_OBJECT
public:
    explicit DiplomeBacScreen(QWidget *parent = nullptr);
    ~DiplomeBacScreen() override;

    // Tests answer the file dialog themselves.
    void setFileDialogs(platform::FileDialogs *dialogs) { m_dialogs = dialogs; }

    struct Stare : StareListaOverprint
    {
        // True from the start of the upload until the reload after it ends; the import button is
        // disabled meanwhile.
        bool importa = false;
    };
    const Stare &stare() const { return m_stare; }

private:
    void _import();
    void _alegeFisierSiImporta();
    QCoro::Task<> _importa(QByteArray continut, int idAn, QString sesiune);
    QCoro::Task<> _editTemplate() override;
    void _deschideDateComune(QJsonObject date, int idAn);
    void _sterge(const QJsonObject &diploma);
    void _editComplet(const QJsonObject &diploma);
    void _editManual(const QJsonObject &diploma);
    void _editForm(const QJsonObject &diploma, const QString &titlu, const QList<overprint::RandFormular> &lista,
                   const QColor &culoare);
    void _tipareste(const QJsonObject &diploma);
    void _redeseneazaActiuni() override;
    kit::RandCard _card(const QJsonObject &diploma) const override;
    void _actiune(const QJsonObject &diploma, const QString &cheie) override;

    Stare m_stare;
    // Borrowed, and used for opening files; a replacement must outlive its use here.
    platform::FileDialogs *m_dialogs = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialogeSistem;

    QLineEdit *m_sesiune = nullptr;
    QPushButton *m_importBtn = nullptr;
    QComboBox *m_eliberare = nullptr;
    QComboBox *m_promovare = nullptr;
};
