/*
 * Declares the library tab as one state struct, Stare, plus the widgets drawn from it. The public
 * coroutines load, export and import, while the private methods derive the filtered list, redraw
 * and handle the card actions. Outside code can read the state through stare() but cannot change
 * it there.
 */
#pragma once

#include "core/chestionare/teste_biblioteca.h"
#include "foundation/json_ordonat.h"
#include "models/teste_models.h"
#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
struct RandCard;
} // namespace kit
class QWidget;

namespace platform {
class FileDialogs;
}
namespace teste {
struct MapareImport;
}

// The teacher's questionnaires as the server lists them: search, discipline and status
// filters, delete, open in the editor, and the exchange file's export and import.
class TesteBibliotecaScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TesteBibliotecaScreen)
public:
    explicit TesteBibliotecaScreen(QWidget *parent = nullptr);
    ~TesteBibliotecaScreen() override;

    struct Stare
    {
        QList<Chestionar> toate;
        QList<Trimitere> trimiteri;
        // The filtered view of toate, in card order; row numbers from the list index into it.
        QList<Chestionar> afisate;
        // True from the start, since nothing has been fetched when the screen is built.
        bool loading = true;
        std::optional<QString> eroare;
        teste::FiltreBiblioteca filtre;
        bool filtreVizibile = false;
    };
    const Stare &stare() const { return m_stare; }

    // The pointer is borrowed: the caller keeps ownership, and the object has to outlive its use
    // here.
    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }
    QCoro::Task<> _load();
    // Taken by value so that the questionnaire survives the suspensions.
    QCoro::Task<> _exportChestionar(Chestionar chestionar);
    QCoro::Task<> _importChestionar();
    // The mapping, or nothing when cancelled.
    QCoro::Task<std::optional<teste::MapareImport>> _dialogRemapare(JsonOrdonat fisier, QList<QJsonObject> discipline);

private:
    void _aplicaFiltre();
    void _deseneaza();
    void _deseneazaFiltre();
    kit::RandCard _rand(const Chestionar &chestionar) const;
    QCoro::Task<> _deleteChestionar(Chestionar chestionar);
    void _deschide(int id);

    Stare m_stare;
    kit::CereriNoi m_cereri;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_eroare = nullptr;
    QLineEdit *m_cautare = nullptr;
    QToolButton *m_filtreBtn = nullptr;
    QWidget *m_filtre = nullptr;
    QVBoxLayout *m_filtreLayout = nullptr;
    QLabel *m_numar = nullptr;
    QStackedWidget *m_listaStack = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    // Owns the default dialogs; m_dialoguri is the pointer that gets used.
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;
};
