/*
 * Lets the user tick disciplines either in a three-level tree or in a flat list of search results,
 * and hands back the ticked ids. Both views write to one selection, m_sel: the tree through
 * _comuta, the list through its model's setData, which calls bifeaza. Every change then ends in
 * _actualizeaza, which recomputes the rows, the counter and the buttons from m_sel, so no view
 * holds ticks of its own. Tree rows below the first level are made when their parent is first
 * expanded. The result stays empty until "Aplică" copies m_sel into it.
 */
#include "screens/curriculum/alege_discipline_dialog.h"

#include "foundation/json_util.h"
#include "widgets/mesaj_centrat.h"
#include "widgets/pictograme.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Item roles of the tree rows: RolTip holds "tip", "cls" or "disc" and decides how a row is
// expanded and ticked, RolId holds its id. They take Qt::UserRole and the next value, clear of the
// dialog's public roles, which start at Qt::UserRole + 10.
enum RolDiscipline { RolTip = Qt::UserRole, RolId };

// The name on the first line and, small under it, the row's second line: a search result's
// path in grey, a level's count in its colour. A row without one is a plain tick row.
class DelegatDouaRanduri final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only rows with a second line are raised to at least 44 pixels, which the two text boxes in
    // paint need; the others keep the style's height.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (!index.data(AlegeDisciplineDialog::RolRandDoi).isNull())
            s.setHeight(std::max(s.height(), 44));
        return s;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The same null test as in sizeHint, so a row's height and its way of being painted agree.
        const QVariant doi = index.data(AlegeDisciplineDialog::RolRandDoi);
        if (doi.isNull()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QStyle *stil = opt.widget ? opt.widget->style() : QApplication::style();
        // The text area is asked for while opt still carries the name, because the style lays the
        // row out from its contents. The name is then kept aside and cleared, so the style draws
        // the background and tick box without it and both lines can be painted by hand.
        const QRect text = stil->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        const QString nume = opt.text;
        opt.text.clear();
        stil->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // In a row 44 high starting at 0, the name's box starts at 4 and is 20 high, and the
        // second line's starts at 22 and is 18 high.
        const QRect sus(text.left(), opt.rect.top() + 4, text.width(), opt.rect.height() / 2 - 2);
        const QRect jos(text.left(), opt.rect.center().y() + 1, text.width(), opt.rect.height() / 2 - 4);
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(QPalette::Text));
        painter->drawText(sus, Qt::AlignLeft | Qt::AlignVCenter, opt.fontMetrics.elidedText(nume, Qt::ElideRight, sus.width()));
        QFont f = option.font;
        f.setPointSizeF(f.pointSizeF() * 0.85);
        painter->setFont(f);
        // Search results carry no colour role, so their path falls back to grey; level rows set
        // the colour along with their count.
        const QVariant culoare = index.data(AlegeDisciplineDialog::RolCuloareRandDoi);
        painter->setPen(culoare.isValid() ? culoare.value<QColor>() : QColor(u"#757575"_s));
        painter->drawText(jos, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(f).elidedText(doi.toString(), Qt::ElideRight, jos.width()));
        painter->restore();
    }
};

} // namespace

// The search results: a view model, so only the rows in view are painted.
class _ModelCautareDiscipline final : public QAbstractListModel
{
public:
    // The tree data is held by reference and must outlive the model. The dialog is both the Qt
    // parent, which deletes the model, and the source of the ticks.
    _ModelCautareDiscipline(const ArboreDiscipline &arbore, AlegeDisciplineDialog *dialog)
        : QAbstractListModel(dialog), m_arbore(arbore), m_dialog(dialog)
    {
    }

    void seteaza(QList<QJsonObject> randuri)
    {
        // A new search replaces the whole list, so the view is told to reset instead of being
        // given row-by-row changes.
        beginResetModel();
        m_randuri = std::move(randuri);
        endResetModel();
    }
    void reimprospateaza()
    {
        // With no rows the last index would be -1, hence the test. Only the check state is
        // announced, as names and paths don't change with the selection.
        if (!m_randuri.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_randuri.size()) - 1), {Qt::CheckStateRole});
    }

    // A flat list: a valid parent has no children.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_randuri.size()); }
    Qt::ItemFlags flags(const QModelIndex &) const override
    {
        // Rows can be ticked but not selected, so the list shows no highlight that could be taken
        // for a choice.
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.row() < 0 || index.row() >= m_randuri.size())
            return {};
        const QJsonObject &d = m_randuri.at(index.row());
        const int id = ArboreDiscipline::_id(d.value(u"id"_s));
        switch (role) {
        case Qt::DisplayRole: return json::text(d, u"text");
        // Read from the dialog's selection at each call, so a tick made in the tree shows here
        // with nothing to copy over.
        case Qt::CheckStateRole: return m_dialog->_sel().contains(id) ? Qt::Checked : Qt::Unchecked;
        case RolId: return id;
        case AlegeDisciplineDialog::RolRandDoi: return m_arbore.cale(id);
        default: return {};
        }
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || index.row() < 0 || index.row() >= m_randuri.size())
            return false;
        // No dataChanged is emitted here: bifeaza ends in _actualizeaza, which calls
        // reimprospateaza for all the rows, this one included.
        m_dialog->bifeaza(ArboreDiscipline::_id(m_randuri.at(index.row()).value(u"id"_s)),
                          value.toInt() == Qt::Checked);
        return true;
    }

private:
    const ArboreDiscipline &m_arbore;
    AlegeDisciplineDialog *m_dialog;
    QList<QJsonObject> m_randuri;
};

AlegeDisciplineDialog::AlegeDisciplineDialog(const ArboreDiscipline &arbore, const QList<int> &alese, QWidget *parent)
    : QDialog(parent), m_arboreDate(arbore)
{
    setObjectName(u"AlegeDisciplineDialog"_s);
    setWindowTitle(u"Disciplinele pentru rapoarte"_s);
    resize(780, 680);
    // Ids missing from the tree and repeats are dropped: with 9 unknown, 5, 9, 5 becomes just 5.
    // The order of the rest is kept.
    for (int id : alese) {
        if (arbore.exista(id) && !m_sel.contains(id))
            m_sel.append(id);
    }
    auto *l = new QVBoxLayout(this);
    auto *sus = new QHBoxLayout;
    auto *titlu = new QLabel(u"Disciplinele pentru rapoarte"_s, this);
    titlu->setStyleSheet(u"font-weight:bold;font-size:14pt;"_s);
    sus->addWidget(titlu, 1);
    auto *inchide = new QToolButton(this);
    inchide->setObjectName(u"inchide"_s);
    inchide->setAutoRaise(true);
    inchide->setIcon(kit::pictograma(u"close"_s, QColor(u"#455A64"_s), 20));
    inchide->setToolTip(u"Închide"_s);
    inchide->setAccessibleName(u"Închide"_s);

    connect(inchide, &QToolButton::clicked, this, &QDialog::reject);
    sus->addWidget(inchide);
    l->addLayout(sus);
    auto *nota = new QLabel(u"Ca la încadrare: clasificarea primară → clasificarea secundară → disciplina. Bifați o "
                            "treaptă întreagă (toate disciplinele de sub ea) sau disciplinele una câte una. Rapoartele "
                            "arată doar disciplinele bifate."_s,
                            this);
    nota->setWordWrap(true);
    kit::ton(nota, kit::Ton::secundar);
    l->addWidget(nota);
    m_cauta = new QLineEdit(this);
    m_cauta->setObjectName(u"cautaDisciplina"_s);
    m_cauta->setPlaceholderText(u"Caută disciplina (fără diacritice, cuvintele în orice ordine)"_s);
    m_cauta->addAction(kit::pictograma(u"search"_s, QColor(u"#757575"_s), 18), QLineEdit::LeadingPosition);
    connect(m_cauta, &QLineEdit::textChanged, this, [this](const QString &t) { _cautare(t); });
    l->addWidget(m_cauta);

    m_stiva = new QStackedWidget(this);
    m_arbore = new QTreeWidget(m_stiva);
    m_arbore->setObjectName(u"arboreDiscipline"_s);
    m_arbore->setHeaderHidden(true);
    m_arbore->setItemDelegate(new DelegatDouaRanduri(m_arbore));
    // Only the first level is built now. The indicator is forced on because these rows have no
    // children yet and would otherwise show no arrow to expand them. The itemChanged handler is
    // connected further down, so filling the rows here isn't taken for a user's tick.
    for (const QJsonObject &tip : arbore.tipuri()) {
        auto *rand = new QTreeWidgetItem(m_arbore);
        rand->setData(0, RolTip, u"tip"_s);
        rand->setData(0, RolId, ArboreDiscipline::_id(tip.value(u"id"_s)));
        rand->setText(0, json::text(tip, u"text"));
        QFont f = rand->font(0);
        f.setBold(true);
        rand->setFont(0, f);
        rand->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        rand->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // The child count is the mark of a level not yet built; without the test, each new expansion
    // would add the same rows again.
    connect(m_arbore, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *rand) {
        if (rand->childCount() == 0)
            _copii(rand);
    });
    // _actualizeaza sets check states itself and each one emits itemChanged. Without the flag,
    // those would be handled as presses and would toggle the levels again.
    connect(m_arbore, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *rand, int coloana) {
        if (!m_actualizeaza && coloana == 0)
            _comuta(rand);
    });
    m_stiva->addWidget(m_arbore);
    m_lista = new QListView(m_stiva);
    m_lista->setObjectName(u"rezultateDiscipline"_s);
    // The view may measure one row and use its height for all, which spares a sizeHint call for
    // each result.
    m_lista->setUniformItemSizes(true);
    m_lista->setItemDelegate(new DelegatDouaRanduri(m_lista));
    m_model = new _ModelCautareDiscipline(arbore, this);
    m_lista->setModel(m_model);
    m_stiva->addWidget(m_lista);
    m_nimic = kit::mesajCentrat(u"Nicio disciplină cu aceste cuvinte."_s, u"nimic"_s, m_stiva);
    m_stiva->addWidget(m_nimic);
    l->addWidget(m_stiva, 1);

    auto *jos = new QHBoxLayout;
    m_numar = new QLabel(this);
    m_numar->setObjectName(u"numarBifate"_s);
    m_numar->setStyleSheet(u"font-weight:600;"_s);
    jos->addWidget(m_numar);
    m_goleste = new QPushButton(kit::pictograma(u"clear_all"_s, QColor(u"#455A64"_s), 18), u"Golește"_s, this);
    m_goleste->setObjectName(u"goleste"_s);
    connect(m_goleste, &QPushButton::clicked, this, [this] {
        m_sel.clear();
        _actualizeaza();
    });
    jos->addWidget(m_goleste);
    QDialogButtonBox *subsol = kit::subsolDialog(this);
    jos->addWidget(subsol, 1);
    QPushButton *renunta = kit::butonSubsol(subsol, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renunta"_s);
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    m_aplica = kit::butonSubsol(subsol, u"Aplică"_s, QDialogButtonBox::AcceptRole, u"aplica"_s);
    m_aplica->setIcon(kit::pictograma(u"check"_s, Qt::white, 18));
    m_aplica->setDefault(true);
    // The one place where m_rezultat is set. "Renunță" and the close button go through reject and
    // leave it without a value, which is how the caller tells a cancel from a choice.
    connect(m_aplica, &QPushButton::clicked, this, [this] {
        m_rezultat = m_sel;
        accept();
    });
    l->addLayout(jos);
    m_cauta->setFocus();
    // Must come last: it uses the model, the counter and both buttons created above.
    _actualizeaza();
}

AlegeDisciplineDialog::~AlegeDisciplineDialog() = default;

// Builds the children of one level and gives each its tick state from m_sel. The tree widget's
// signals are blocked because m_actualizeaza isn't set on this path, and filling the new rows
// would otherwise reach _comuta. The underlying model's signals still run, so the view sees the
// rows.
void AlegeDisciplineDialog::_copii(QTreeWidgetItem *rand)
{
    const int id = rand->data(0, RolId).toInt();
    const QSignalBlocker blocat(m_arbore);
    const auto copilNou = [rand](const QString &tip, const QJsonObject &o) {
        auto *copil = new QTreeWidgetItem(rand);
        copil->setData(0, RolTip, tip);
        copil->setData(0, RolId, ArboreDiscipline::_id(o.value(u"id"_s)));
        copil->setText(0, json::text(o, u"text"));
        copil->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        return copil;
    };
    if (rand->data(0, RolTip).toString() == u"tip") {
        for (const QJsonObject &c : m_arboreDate.clasificariDin(id)) {
            QTreeWidgetItem *copil = copilNou(u"cls"_s, c);
            copil->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            _actualizeazaRand(copil);
        }
    } else {
        for (const QJsonObject &d : m_arboreDate.disciplineDin(id))
            _actualizeazaRand(copilNou(u"disc"_s, d));
    }
    // The forced arrow is taken back once the level proves empty, so it no longer invites an
    // expansion that shows nothing.
    if (rand->childCount() == 0)
        rand->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// The ids come from the data, not from the child rows, so a level that was never expanded still
// counts and toggles with all its disciplines.
QList<int> AlegeDisciplineDialog::_ids(QTreeWidgetItem *rand) const
{
    const int id = rand->data(0, RolId).toInt();
    const QString tip = rand->data(0, RolTip).toString();
    if (tip == u"tip")
        return m_arboreDate.idDinTip(id);
    if (tip == u"cls")
        return m_arboreDate.idDinClasificare(id);
    return {id};
}

// For a discipline, Qt has already flipped the box, so its new state is passed on. For a level the
// box's state isn't read: comutaBifa works from the level's ids and the selection, and
// _actualizeaza then rewrites the box to match.
void AlegeDisciplineDialog::_comuta(QTreeWidgetItem *rand)
{
    if (rand->data(0, RolTip).toString() == u"disc") {
        bifeaza(rand->data(0, RolId).toInt(), rand->checkState(0) == Qt::Checked);
        return;
    }
    comutaBifa(_ids(rand), m_sel);
    _actualizeaza();
}

// Ticking an id already present changes nothing, which keeps m_sel free of duplicates; a new one
// goes to the end.
void AlegeDisciplineDialog::bifeaza(int id, bool bifat)
{
    if (bifat && !m_sel.contains(id))
        m_sel.append(id);
    else if (!bifat)
        m_sel.removeAll(id);
    _actualizeaza();
}

void AlegeDisciplineDialog::_cautare(const QString &text)
{
    // Blank text, spaces included, returns to the tree. The ticks made among the results are
    // already there.
    if (text.trimmed().isEmpty()) {
        m_stiva->setCurrentWidget(m_arbore);
        return;
    }
    QList<QJsonObject> gasite = m_arboreDate.cauta(text);
    // Read before the list is moved into the model, as gasite can't be relied on afterwards.
    const bool gol = gasite.isEmpty();
    m_model->seteaza(std::move(gasite));
    m_stiva->setCurrentWidget(gol ? static_cast<QWidget *>(m_nimic) : m_lista);
}

void AlegeDisciplineDialog::_actualizeazaRand(QTreeWidgetItem *rand)
{
    const QList<int> ids = _ids(rand);
    const QString tip = rand->data(0, RolTip).toString();
    if (tip == u"disc") {
        rand->setCheckState(0, m_sel.contains(ids.value(0)) ? Qt::Checked : Qt::Unchecked);
        return;
    }
    const StareBifa stare = stareBifa(ids, m_sel);
    rand->setCheckState(0, stare == StareBifa::Bifat ? Qt::Checked
                           : stare == StareBifa::Partial ? Qt::PartiallyChecked
                                                         : Qt::Unchecked);
    // With 2 of a level's 5 disciplines ticked, the second line reads "2 din 5 bifate" in blue.
    // With none ticked, a "tip" row reads "5 discipline" in grey and a "cls" row has no second
    // line.
    qsizetype k = 0;
    for (int id : ids) {
        if (m_sel.contains(id))
            ++k;
    }
    const qsizetype n = ids.size();
    if (k > 0) {
        rand->setData(0, RolRandDoi, QString(QString::number(k) + u" din "_s + QString::number(n) + u" bifate"_s));
        rand->setData(0, RolCuloareRandDoi, QColor(0xFF1565C0));
    } else if (tip == u"tip") {
        rand->setData(0, RolRandDoi, QString(QString::number(n) + u" discipline"_s));
        rand->setData(0, RolCuloareRandDoi, QColor(u"#757575"_s));
    } else {
        // An invalid value removes an earlier count, and the delegate goes back to the plain
        // one-line row.
        rand->setData(0, RolRandDoi, QVariant());
    }
}

// Walks the rows built so far with an explicit stack. The visiting order doesn't matter, since
// each row is computed from m_sel alone and not from its children; rows not built yet get their
// state in _copii.
void AlegeDisciplineDialog::_actualizeaza()
{
    m_actualizeaza = true;
    QList<QTreeWidgetItem *> stiva;
    for (int i = 0; i < m_arbore->topLevelItemCount(); ++i)
        stiva.append(m_arbore->topLevelItem(i));
    while (!stiva.isEmpty()) {
        QTreeWidgetItem *rand = stiva.takeLast();
        _actualizeazaRand(rand);
        for (int i = 0; i < rand->childCount(); ++i)
            stiva.append(rand->child(i));
    }
    m_actualizeaza = false;
    m_model->reimprospateaza();
    m_numar->setText(textNumarBifate(m_sel.size()));
    m_goleste->setVisible(!m_sel.isEmpty());
    // An empty selection can't be applied, so a result given by "Aplică" holds at least one id.
    m_aplica->setEnabled(!m_sel.isEmpty());
}
