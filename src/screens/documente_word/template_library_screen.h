#pragma once

#include "core/documente_word/templates_service.h"
#include "widgets/cereri_noi.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace kit {
class ListaCarduri;
struct RandCard;
} // namespace kit

// The dashboard's "Bibliotecă": the global library of templates, browsed by category,
// searched on the server, copied into the personal library or downloaded. A superadmin also
// gets "Gestionare", the library's administration as a page of its own.
class TemplateLibraryScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplateLibraryScreen)
public:
    explicit TemplateLibraryScreen(QWidget *parent = nullptr);
    ~TemplateLibraryScreen() override;

    bool loading() const { return m_loading; }
    const QList<contracte::TemplateGlobal> &templateuri() const { return m_templateuri; }
    const std::optional<QString> &categorieAleasa() const { return m_categorie; }

    static QString _iconPentruCategorie(const QString &categorie);
    static QColor _culoarePentruCategorie(const QString &categorie);
    static QColor _culoareExtensie(const QString &extensie);

    QCoro::Task<> _incarca();
    QCoro::Task<> _adaugaInBibliotecaMea(contracte::TemplateGlobal t);
    // The message of an addition and the list read again.
    QCoro::Task<> _adaugat();
    QCoro::Task<> _descarca(contracte::TemplateGlobal t);
    QCoro::Task<> _arataDetalii(contracte::TemplateGlobal t);
    QCoro::Task<> _gestionare();
    void alegeCategoria(const std::optional<QString> &categorie);

private:
    void _construieste();
    // Fills a card made in its group's list: a card moved in costs as much as one built.
    static void _randTemplate(kit::RandCard &r, const contracte::TemplateGlobal &t);
    // The template of a row; none for a category's heading.
    const contracte::TemplateGlobal *_templateLa(int rand) const;

    bool m_loading = true;
    QList<contracte::TemplateGlobal> m_templateuri;
    std::optional<QString> m_categorie;
    QLineEdit *m_cautare = nullptr;
    QWidget *m_chips = nullptr;
    QHBoxLayout *m_chipsLayout = nullptr;
    QVBoxLayout *m_corp = nullptr;
    QToolButton *m_gestionare = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QStringList m_grupuriVazute;
    QStringList m_categoriiChips;   // the chips' strip as built
    kit::CereriNoi m_cereri;
};
