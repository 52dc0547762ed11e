#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

// An entry of a choice column's drop-down.
struct VariantaBife
{
    QString text;
    QVariant valoare;
};

// A column of a tick table: its heading, width (0: takes the rest) and alignment; a tick
// column paints its cells' ticks in its colour, a link column its texts as a link.
struct ColoanaBife
{
    QString titlu;
    int latime = 0;
    Qt::Alignment aliniere = Qt::AlignLeft;
    bool bifa = false;
    QColor culoareBifa = QColor(0xFF1565C0);
    bool legatura = false;
    // A choice column: Enter, F2 or a click opens a drop-down over the cell (an editor only
    // while it is open); a choice other than the cell's `valoare` asks for it (`alegereCeruta`).
    QList<VariantaBife> variante;
    // A text column whose texts wrap over up to this many lines, the last one elided.
    int randuri = 1;
    // A heading shown as an icon (white, on the heading band) in place of a text; `titlu` is
    // then its tooltip and its name for screen readers.
    QString iconTitlu;
};

// A cell: a text, or in a tick column its tick; a tick (or a link) that cannot be used now is
// `blocata`, a tick whose change is on its way `inLucru` (a ring instead of the tick).
struct CelulaBife
{
    QString text;
    bool bifat = false;
    bool blocata = false;
    bool inLucru = false;
    QString tooltip;
    QString subtext;        // a second, smaller grey line (contact details under a name)
    QColor culoare;         // invalid: the row's colour
    bool bold = false;
    bool semiBold = false;  // the theme's semi-bold, for a text cell that is not bold
    QVariant valoare;       // a choice column's chosen entry (invalid: none)
    QColor fond;            // invalid: the row's
    QColor culoareSubtext;  // invalid: grey
    qreal marimeSubtext = 0; // the second line's size as `fontLaMarime` takes it, not bold; 0: 9 pt in the text's weight
    bool subtextSemiBold = false;
    bool goala = false;     // a tick or choice column's cell without a tick or a drop-down
    QString icoana;         // a text cell's icon by its Material name, painted in place of the text
    QString icoanaInainte;  // a text cell's icon by its Material name, painted before the text
    QColor culoareIcoana;   // its colour (invalid: the text's)
};

struct RandBife
{
    QVariant id;            // keeps the current row across reloads
    QList<CelulaBife> celule;
    QColor culoareText;     // invalid: the palette's (an inactive record is grey)
    QColor fond;            // invalid: white, every other row a light stripe
};

// The rows of a tick table; screens fill it whole after each reply or change, as rows or as a
// count of rows made on demand.
class ModelBife final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModelBife)
public:
    enum Rol { RolId = Qt::UserRole + 1, RolInLucru, RolSubtext };

    explicit ModelBife(QList<ColoanaBife> coloane, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setRanduri(QList<RandBife> randuri);
    // `numar` rows, each made by `fa` when first painted or asked for and kept until the next
    // fill; `id` gives a row's id without making it. A long list's frame shows a screenful of
    // them, and a cell's colours and texts cost more than the record they come from.
    void setRanduri(int numar, std::function<RandBife(int)> fa, std::function<QVariant(int)> id);
    // Valid until the next fill.
    const RandBife &rand(int rand) const;
    QVariant idRand(int rand) const;
    const QList<ColoanaBife> &coloane() const { return m_coloane; }
    int randCuId(const QVariant &id) const;
    // Whether a click or Space may change the cell's tick now.
    bool comutabila(int rand, int coloana) const;
    // Whether the cell's drop-down may open now.
    bool alegibila(int rand, int coloana) const;
    // A choice column's entries, when they come with a reply.
    void setVariante(int coloana, QList<VariantaBife> variante);
    // The room under a row's cells that a widget takes (`TabelBife::setSubRand`); 0 elsewhere.
    int inaltimeSub(int rand) const { return rand == m_randSub ? m_inaltimeSub : 0; }
    void setSub(int rand, int inaltime);

private:
    QList<ColoanaBife> m_coloane;
    QList<RandBife> m_randuri;
    // Filled on demand: the rows made so far, null where none was asked for yet.
    std::function<RandBife(int)> m_fa;
    std::function<QVariant(int)> m_id;
    mutable std::vector<std::unique_ptr<RandBife>> m_facute;
    int m_randSub = -1;
    int m_inaltimeSub = 0;
};

// A table of records with tick columns, one painted row per record (no widget per cell):
// arrows move, Space or a click changes the current row's tick (the current column's, else
// the row's first that may change), Enter or a double click opens the row, a click on a link
// cell asks for its action. A reload keeps the current record, column and scroll position;
// Tab leaves the table.
class TabelBife final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabelBife)
public:
    explicit TabelBife(QList<ColoanaBife> coloane, QWidget *parent = nullptr);

    ModelBife *modelBife() const { return m_model; }
    void setRanduri(QList<RandBife> randuri);
    // Rows made on demand (`ModelBife::setRanduri`).
    void setRanduri(int numar, std::function<RandBife(int)> fa, std::function<QVariant(int)> id);
    int randCurent() const;
    void setRandCurent(int rand);
    // The rectangle of a cell, in the viewport (tests click there); a row's line under it
    // (`setSubRand`) is not part of its cells.
    QRect zonaCelula(int rand, int coloana);
    // A widget standing under the row of `id`, across the table (an outcome that belongs to
    // that row): the row grows by the widget's height and its cells keep their place at the
    // top. The table owns it; a later call drops the earlier one, and while no row has the id
    // (a refill, a search) it is hidden. `nullptr`: none.
    void setSubRand(const QVariant &id, QWidget *widget);
    QWidget *subRand() const { return m_sub; }

Q_SIGNALS:
    // The tick asked for; the screen sends it and refills the rows with the outcome.
    void bifaCeruta(int rand, int coloana, bool bifat);
    void deschide(int rand);
    void legatura(int rand, int coloana);
    // An entry chosen in a choice cell's drop-down; the screen sends it and refills the rows.
    void alegereCeruta(int rand, int coloana, const QVariant &valoare);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void _aseazaSub();

    // Refills the model through `umple`, keeping the current record, its column and the scroll.
    void _reumple(const std::function<void()> &umple);
    void _comuta(int rand, int coloana);
    void _alege(const QModelIndex &index);

    ModelBife *m_model;
    QPersistentModelIndex m_apasat;
    QPointer<QWidget> m_sub;
    QVariant m_idSub;
    int m_randSub = -1; // the row grown for it
    bool m_aseazaSub = false;
};

// Paints a tick table's cells: the tick as a rounded square in its column's colour, a ring
// for a change on its way, texts elided with a second grey line when given, a choice cell's
// arrow; a choice cell's editor is a drop-down that opens at once.
class DelegatBife final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegatBife)
public:
    explicit DelegatBife(const ModelBife *model, QObject *parent = nullptr);
    ~DelegatBife() override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

Q_SIGNALS:
    void ales(int rand, int coloana, const QVariant &valoare);

private:
    const QPixmap &_bifa(const QColor &umplut, const QColor &contur, qreal raport) const;
    // One line of a cell, elided at its right (or, for a line already broken to the width, as
    // it is), drawn as QPainter::drawText draws it.
    void _text(QPainter *painter, const QRect &loc, Qt::Alignment aliniere, const QString &text,
               bool elideaza = true) const;

    const ModelBife *m_model;
    mutable QHash<QString, QPixmap> m_bife;
};

} // namespace kit
