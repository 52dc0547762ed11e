#pragma once

#include "screens/diriginte/diriginte_ui.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace kit {
class CampCautare;
class DialogSalvare;
}
class QComboBox;
class QLineEdit;

// "Catalog": the layout of the printed catalogue of each class the tutor leads, its header and
// its columns 1 to 25; view-only while the secretariat has taken the editing over. The PDF
// the secretariat generated is fetched from the server's address and opened.
class CatalogOrdineTab final : public diriginte_ui::TabDiriginte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogOrdineTab)
public:
    explicit CatalogOrdineTab(QWidget *parent = nullptr);

    struct Stare
    {
        QList<QJsonObject> clase;
        QJsonObject infoLista;
        std::optional<int> selectat;
        std::optional<QJsonObject> catalog;
        QJsonObject lookups;
        QJsonArray cadreDiscipline;
    };
    const Stare &stare() const { return m_stare; }

    void selecteaza(int clasa);
    void inapoiLaLista();
    // The forms: `header` none creates one; `toate` creates the headers of every class without one.
    kit::DialogSalvare *showHeaderForm(std::optional<QJsonObject> header, QJsonObject info, bool toate = false);
    kit::DialogSalvare *showProfesorForm(std::optional<QJsonObject> coloana, QJsonObject header);
    QCoro::Task<> _deleteProfesor(QJsonObject coloana);
    QCoro::Task<> _downloadPdf();

Q_SIGNALS:
    void pdfDeschis(const QString &cale);

protected:
    QCoro::Task<> _load() override;

private:
    void _build();
    void _buildLista();
    void _buildCatalog();
    QWidget *_cardClasa(const QJsonObject &clasa, QWidget *parent);
    QWidget *_cardColoana(const QJsonObject &coloana, bool blocat, QWidget *parent);
    QWidget *_col25(QWidget *parent);
    void _dupaSalvare(kit::DialogSalvare *dialog, std::shared_ptr<QString> mesaj);
    // After a column's save or delete the rebuilt view gives the keyboard back to that column
    // (its pencil), to the one now in its place, or else to "Adaugă".
    void _tineFocusPeColoana(const std::optional<QJsonObject> &coloana);
    void _redaFocus();

    Stare m_stare;
    std::optional<std::pair<int, int>> m_focusColoana;   // the column's id and its place
};
