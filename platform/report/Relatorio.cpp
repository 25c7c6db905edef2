/*
 * Builds reports from bands of elements and lays them out as a Modelo, the list of positioned
 * items that preview, printing and export replay. The builder half stores settings and returns
 * references so that calls chain; nothing is measured or placed until gera() starts an Execucao.
 * That run walks the source's rows, opens and closes groups as their keys change, and takes a band
 * through its callback, measuring, the page-fit test and drawing, in that order. Meanwhile it sets
 * paginaAtual_, fonteAtual_ and linhaGuardada_ on the report itself, which is how callbacks
 * calling valor() or pagina() see the current row and page.
 */
#include "platform/report/Relatorio.h"

#include <QPageSize>

#include <algorithm>
#include <stdexcept>

namespace plat::report {

// Landscape swaps the sides of whatever was chosen, a custom size included: A4's 210 x 297 becomes
// 297 x 210, and a custom 100 x 150 becomes 150 x 100.
QSizeF ConfiguracaoPagina::tamanho() const {
    QSizeF s;
    switch (papel) {
        case Papel::Carta:
            s = QPageSize(QPageSize::Letter).size(QPageSize::Millimeter);
            break;
        case Papel::A4:
            s = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
            break;
        case Papel::Personalizado:
            s = tamanhoPersonalizado;
            break;
    }
    if (orientacao == Orientacao::Paisagem) s.transpose();
    return s;
}

double ConfiguracaoPagina::larguraUtil() const {
    return tamanho().width() - margemEsquerda - margemDireita;
}

// Shares the usable width after taking out the gaps between columns: 190 mm with 3 columns and 5
// mm gaps gives (190 - 10) / 3 = 60. A count of zero or less is treated as one, which also avoids
// dividing by zero.
double ConfiguracaoPagina::larguraColuna() const {
    const int n = std::max(1, colunas);
    return (larguraUtil() - (n - 1) * espacoColunas) / n;
}

// ---- Elemento

Elemento& Elemento::nome(const QString& n) {
    nome_ = n;
    return *this;
}
Elemento& Elemento::texto(const QString& t) {
    texto_ = t;
    return *this;
}
Elemento& Elemento::posicao(double x, double y) {
    x_ = x;
    y_ = y;
    return *this;
}
Elemento& Elemento::tamanho(double largura, double altura) {
    largura_ = largura;
    altura_ = altura;
    return *this;
}
Elemento& Elemento::alinhamento(Alinhamento a) {
    alinhamento_ = a;
    return *this;
}
Elemento& Elemento::fonte(const Fonte& f) {
    fonte_ = f;
    return *this;
}
Elemento& Elemento::tamanhoFonte(double pontos) {
    fonte_.tamanho = pontos;
    return *this;
}
Elemento& Elemento::negrito(bool sim) {
    fonte_.negrito = sim;
    return *this;
}
Elemento& Elemento::familia(const QString& f) {
    fonte_.familia = f;
    return *this;
}
Elemento& Elemento::visivel(bool sim) {
    visivel_ = sim;
    return *this;
}
Elemento& Elemento::quebraLinha(bool sim) {
    quebraLinha_ = sim;
    return *this;
}
Elemento& Elemento::formato(std::function<QString(const QVariant&)> f) {
    formato_ = std::move(f);
    return *this;
}
Elemento& Elemento::mascara(const QString& m) {
    mascara_ = m;
    return *this;
}
Elemento& Elemento::calcula(std::function<QString()> f) {
    calcula_ = std::move(f);
    return *this;
}
Elemento& Elemento::imagem(const QImage& img) {
    imagem_ = img;
    return *this;
}
Elemento& Elemento::proporcional(bool sim) {
    proporcional_ = sim;
    return *this;
}
Elemento& Elemento::codigo(barcode::Tipo tipo, const QString& dados) {
    // Dropped before encoding, so if Codifica throws, the element is left without a symbol and is
    // skipped, instead of keeping the bars of earlier data.
    simbolo_.reset();
    simbolo_ = std::make_shared<const barcode::Simbolo>(barcode::Codifica(tipo, dados));
    return *this;
}
Elemento& Elemento::semCodigo() {
    simbolo_.reset();
    return *this;
}
Elemento& Elemento::espessura(double mm) {
    espessura_ = mm;
    return *this;
}
Elemento& Elemento::preenchimento(const QColor& cor) {
    preenchimento_ = cor;
    return *this;
}

// ---- Banda

Banda& Banda::nome(const QString& n) {
    nome_ = n;
    return *this;
}
Banda& Banda::altura(double mm) {
    altura_ = std::max(0.0, mm);
    return *this;
}
Banda& Banda::antesImprimir(Callback f) {
    antes_ = std::move(f);
    return *this;
}
Banda& Banda::moldura(bool topo, bool base, bool esquerda, bool direita, double espessura) {
    molduraTopo_ = topo;
    molduraBase_ = base;
    molduraEsquerda_ = esquerda;
    molduraDireita_ = direita;
    espessuraMoldura_ = espessura;
    return *this;
}

// Goes through the report rather than the source, so a callback sees the same row as the band's
// fields, including the saved row while group footers print.
QVariant Banda::valor(const QString& campo) const {
    return rel_.valor(campo);
}
int Banda::pagina() const {
    return rel_.paginaAtual();
}

// Elements live behind unique_ptr, so references handed to the caller stay valid as the vector
// grows. Insertion order is also drawing order.
Elemento& Banda::novo(Elemento::Tipo t, double x, double y) {
    elementos_.push_back(std::unique_ptr<Elemento>(new Elemento(t, rel_.fontePadrao())));
    return elementos_.back()->posicao(x, y);
}

Elemento& Banda::rotulo(const QString& texto, double x, double y) {
    return novo(Elemento::Tipo::Rotulo, x, y).texto(texto);
}
Elemento& Banda::campo(const QString& campo, double x, double y) {
    Elemento& e = novo(Elemento::Tipo::Campo, x, y);
    e.campo_ = campo;
    return e;
}
Elemento& Banda::calculado(std::function<QString()> f, double x, double y) {
    return novo(Elemento::Tipo::Calculado, x, y).calcula(std::move(f));
}
// The ends may come in either order: x1 = 50 and x2 = 10 give a line starting at 10 with width 40.
// The zero height is what makes it horizontal.
Elemento& Banda::linha(double x1, double y, double x2) {
    return novo(Elemento::Tipo::Linha, std::min(x1, x2), y).tamanho(std::abs(x2 - x1), 0);
}
Elemento& Banda::linhaVertical(double x, double y1, double y2) {
    return novo(Elemento::Tipo::Linha, x, std::min(y1, y2)).tamanho(0, std::abs(y2 - y1));
}
Elemento& Banda::retangulo(double x, double y, double largura, double altura) {
    return novo(Elemento::Tipo::Retangulo, x, y).tamanho(largura, altura);
}
Elemento& Banda::figura(const QImage& img, double x, double y, double largura, double altura) {
    return novo(Elemento::Tipo::Figura, x, y).imagem(img).tamanho(largura, altura);
}
// Starts without a symbol; until codigo() supplies one, preparaElementos() leaves the element out.
Elemento& Banda::codigoBarras(double x, double y, double largura, double altura) {
    return novo(Elemento::Tipo::CodigoBarras, x, y).tamanho(largura, altura);
}
Elemento& Banda::textoRico(const QString& html, double x, double y, double largura, double altura) {
    return novo(Elemento::Tipo::TextoRico, x, y).texto(html).tamanho(largura, altura);
}
Elemento& Banda::data(double x, double y) {
    return novo(Elemento::Tipo::Data, x, y);
}
Elemento& Banda::hora(double x, double y) {
    return novo(Elemento::Tipo::Hora, x, y);
}
Elemento& Banda::dataHora(double x, double y) {
    return novo(Elemento::Tipo::DataHora, x, y);
}
Elemento& Banda::numeroPagina(const QString& prefixo, double x, double y) {
    return novo(Elemento::Tipo::NumeroPagina, x, y).texto(prefixo);
}

// Names are not checked for uniqueness; the first element added under the name wins. An unknown
// name throws rather than returning a dummy element.
Elemento& Banda::elemento(const QString& nome) {
    for (auto& e : elementos_)
        if (e->nome() == nome) return *e;
    throw std::out_of_range("elemento inexistente: " + nome.toStdString());
}

// ---- Relatorio

Relatorio::Relatorio(const QString& legenda) : legenda_(legenda) {}
Relatorio::~Relatorio() = default;

Relatorio& Relatorio::legenda(const QString& t) {
    legenda_ = t;
    return *this;
}

// Only the pointer is kept, so the source must still exist when gera() runs. Null is valid and
// yields a report with a single detail and no row loop.
Relatorio& Relatorio::dados(FonteDados* fonte) {
    fonte_ = fonte;
    return *this;
}

// Holds at most one band per type: a second call returns the existing band and ignores the new
// height. Group and sub-detail bands are refused because a report may have several of them, kept
// in their own lists.
Banda& Relatorio::banda(TipoBanda tipo, double altura) {
    if (tipo == TipoBanda::CabecalhoGrupo || tipo == TipoBanda::RodapeGrupo ||
        tipo == TipoBanda::SubDetalhe)
        throw std::invalid_argument("bandas de grupo e sub-detalhe vem de grupo() e subDetalhe()");
    for (auto& b : bandas_)
        if (b->tipo() == tipo) return *b;
    bandas_.push_back(std::unique_ptr<Banda>(new Banda(*this, tipo, altura)));
    return *bandas_.back();
}

Grupo& Relatorio::grupo(const QString& campo, double alturaCabecalho, double alturaRodape) {
    // The field name is captured by value because the expression is called during the run, long
    // after this function has returned.
    return grupo([campo](const FonteDados& f) { return f.valor(campo); }, alturaCabecalho,
                 alturaRodape);
}

// The order of calls sets the nesting: the first group is the outermost, and a change in its key
// closes the groups added after it.
Grupo& Relatorio::grupo(Grupo::Expressao expressao, double alturaCabecalho, double alturaRodape) {
    grupos_.push_back(std::unique_ptr<Grupo>(new Grupo(
        std::move(expressao),
        std::unique_ptr<Banda>(new Banda(*this, TipoBanda::CabecalhoGrupo, alturaCabecalho)),
        std::unique_ptr<Banda>(new Banda(*this, TipoBanda::RodapeGrupo, alturaRodape)))));
    return *grupos_.back();
}

// Keeps the address of the source, which must outlive the run. The optional posiciona is called
// once per main row, before the sub-source is rewound.
Banda& Relatorio::subDetalhe(FonteDados& fonte, double altura, std::function<void()> posiciona) {
    subs_.push_back({&fonte, std::move(posiciona),
                     std::unique_ptr<Banda>(new Banda(*this, TipoBanda::SubDetalhe, altura))});
    return *subs_.back().banda;
}

// Callbacks accumulate and run in the order added, on every gera().
Relatorio& Relatorio::aoIniciar(std::function<void()> f) {
    aoIniciar_.push_back(std::move(f));
    return *this;
}

Relatorio& Relatorio::exportacoes(int formatos) {
    // PDF is always switched on, whatever formats the caller passes.
    exportacoes_ = formatos | Exporta::Pdf;
    return *this;
}

Relatorio& Relatorio::defineMomento(const QDateTime& m) {
    momento_ = m;
    return *this;
}

// The saved row wins over the live source, since by the time footers print the source has moved
// past the row they belong to. Saved keys are lower case, hence the conversion here. With no
// current row the result is an invalid QVariant, which the default formatting shows as empty text.
QVariant Relatorio::valor(const QString& campo) const {
    if (linhaGuardada_) return linhaGuardada_->value(campo.toLower());
    if (fonteAtual_ && !fonteAtual_->fim()) return fonteAtual_->valor(campo);
    return {};
}

// ---- the run

namespace {

QString NomeBanda(const Banda& b) {
    if (!b.nome().isEmpty()) return b.nome();
    switch (b.tipo()) {
        case TipoBanda::Titulo:
            return QStringLiteral("titulo");
        case TipoBanda::CabecalhoPagina:
            return QStringLiteral("cabecalhoPagina");
        case TipoBanda::CabecalhoColunas:
            return QStringLiteral("cabecalhoColunas");
        case TipoBanda::CabecalhoGrupo:
            return QStringLiteral("cabecalhoGrupo");
        case TipoBanda::Detalhe:
            return QStringLiteral("detalhe");
        case TipoBanda::SubDetalhe:
            return QStringLiteral("subDetalhe");
        case TipoBanda::RodapeGrupo:
            return QStringLiteral("rodapeGrupo");
        case TipoBanda::Resumo:
            return QStringLiteral("resumo");
        case TipoBanda::RodapePagina:
            return QStringLiteral("rodapePagina");
    }
    return {};
}

// How a data field shows its value when the report gives no format.
QString TextoPadrao(const QVariant& v, const QString& mascara) {
    // Empty text makes preparaElementos() drop the element, so a null field draws nothing.
    if (v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::QDate:
            return v.toDate().toString(mascara.isEmpty() ? QStringLiteral("dd/MM/yy") : mascara);
        case QMetaType::QTime:
            return v.toTime().toString(mascara.isEmpty() ? QStringLiteral("hh:mm:ss") : mascara);
        case QMetaType::QDateTime:
            return v.toDateTime().toString(mascara.isEmpty() ? QStringLiteral("dd/MM/yy hh:mm:ss")
                                                             : mascara);
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0,3 and 1234.5 as
            // 1234,5. There are no thousands separators, and from 1e15 up the 'g' format switches
            // to an exponent.
            return QString::number(v.toDouble(), 'g', 15).replace('.', ',');
        default:
            return v.toString();
    }
}

}  // namespace

// State of a single run: the page cursor, the open row of columns and the saved data row. It
// starts fresh each time, but changes that callbacks make to bands and elements stay in the report
// for later runs.
class Execucao {
  public:
    explicit Execucao(Relatorio& r) : r_(r), pag_(r.pagina_) {}

    Modelo roda() {
        m_.tamanho = pag_.tamanho();
        m_.paisagem = pag_.orientacao == Orientacao::Paisagem;
        m_.titulo = r_.legenda_;
        // Read once, so date and time elements agree on every page however long the run takes. A
        // moment set with defineMomento() replaces the clock.
        momento_ = r_.momento_.value_or(QDateTime::currentDateTime());
        r_.paginaAtual_ = 0;
        r_.fonteAtual_ = r_.fonte_;
        r_.linhaGuardada_ = nullptr;
        // Must precede novaPagina(), which already prints the page header and title, so that
        // callbacks can still change them. The paper size has been copied into m_ by now, while
        // margins and columns are still read through pag_.
        for (auto& f : r_.aoIniciar_) f();

        novaPagina();
        FonteDados* fonte = r_.fonte_;
        if (!fonte) {
            // Without a source the detail prints once and the sub-details are not run.
            colocaDetalhe(nullptr);
        } else {
            const std::size_t n = r_.grupos_.size();
            std::vector<QVariant> chaves(n);
            // Stays false until one row has been printed. The first row therefore opens every
            // group and closes none, and an empty source prints no group bands at all.
            bool algum = false;
            for (fonte->primeiro(); !fonte->fim(); fonte->proximo()) {
                std::vector<QVariant> novas(n);
                for (std::size_t i = 0; i < n; ++i) novas[i] = r_.grupos_[i]->expressao_(*fonte);
                std::size_t quebra = 0;
                if (algum) {
                    // Index of the outermost group whose key changed, n meaning none. With groups
                    // state and city, going from (SP, Campinas) to (SP, Santos) gives 1 and
                    // reprints only the city bands; going on to (RJ, Santos) gives 0 and closes
                    // both, although the city is equal.
                    quebra = n;
                    for (std::size_t i = 0; i < n; ++i)
                        if (novas[i] != chaves[i]) {
                            quebra = i;
                            break;
                        }
                    // The source already stands on the new row, but these footers close the
                    // previous one, so they must read the saved copy.
                    comLinhaGuardada([&] {
                        // Innermost group first, the reverse of the headers. Testing before
                        // decrementing lets the unsigned index reach 0 without wrapping: n = 2 and
                        // quebra = 0 visit 1, then 0.
                        for (std::size_t i = n; i-- > quebra;) coloca(r_.grupos_[i]->rodape());
                    });
                }
                for (std::size_t i = quebra; i < n; ++i) coloca(r_.grupos_[i]->cabecalho());
                chaves = std::move(novas);
                colocaDetalhe(fonte);
                // Copied before proximo() moves the source on; the next footers, the summary and
                // the last page footer depend on it.
                guarda(*fonte);
                algum = true;
            }
            if (algum)
                comLinhaGuardada([&] {
                    for (std::size_t i = n; i-- > 0;) coloca(r_.grupos_[i]->rodape());
                });
            // The source is now at its end, so the summary and the closing page footer read the
            // last row from the copy.
            if (algum) r_.linhaGuardada_ = &guardada_;
        }
        if (Banda* b = acha(TipoBanda::Resumo)) coloca(*b);
        // Has to come before the two resets below, because the page footer may still show fields.
        fechaPagina();
        // guardada_ dies with this object, so the report must not keep a pointer to it.
        r_.linhaGuardada_ = nullptr;
        r_.fonteAtual_ = nullptr;
        // Moves the model out, so an Execucao is good for one roda() only.
        return std::move(m_);
    }

  private:
    Banda* acha(TipoBanda t) const {
        for (auto& b : r_.bandas_)
            if (b->tipo() == t) return b.get();
        return nullptr;
    }

    void guarda(const FonteDados& f) {
        guardada_.clear();
        for (const QString& c : f.campos()) guardada_.insert(c.toLower(), f.valor(c));
    }

    // Runs f with fields answered from the saved row, then restores the earlier setting. Page
    // headers and footers caused by a break inside f read the saved row as well.
    template <typename F>
    void comLinhaGuardada(F f) {
        const auto* antes = r_.linhaGuardada_;
        r_.linhaGuardada_ = &guardada_;
        f();
        r_.linhaGuardada_ = antes;
    }

    // Lowest point the body may reach: 297 mm of paper, a 10 mm margin and a 15 mm footer give
    // 272. The footer's space is reserved even on pages where its callback hides it.
    double limite() const {
        Banda* rodape = acha(TipoBanda::RodapePagina);
        return m_.tamanho.height() - pag_.margemInferior - (rodape ? rodape->altura() : 0);
    }

    void novaPagina() {
        // The old page is closed before the counter goes up, so its footer shows its own number.
        fechaPagina();
        m_.paginas.emplace_back();
        ++r_.paginaAtual_;
        y_ = pag_.margemSuperior;
        aberta_ = true;
        // Makes cabe() accept everything while the headers go in; otherwise a header too tall for
        // the page would start another page, and so on without end.
        montandoPagina_ = true;
        if (Banda* b = acha(TipoBanda::CabecalhoPagina)) coloca(*b);
        if (r_.paginaAtual_ == 1)
            if (Banda* b = acha(TipoBanda::Titulo)) coloca(*b);
        if (Banda* b = acha(TipoBanda::CabecalhoColunas)) coloca(*b);
        montandoPagina_ = false;
        // Marks where the headers end. While y_ is still here the body is empty, and cabe() lets
        // even an oversized band through.
        inicioCorpo_ = y_;
    }

    void fechaPagina() {
        // Covers the first novaPagina(), when there is no earlier page to finish.
        if (!aberta_) return;
        fechaLinhaColunas();
        aberta_ = false;
        if (Banda* b = acha(TipoBanda::RodapePagina)) {
            if (!prepara(*b)) return;
            const auto prep = preparaElementos(*b);
            const double h = alturaFinal(*b, prep);
            // Anchored by its bottom edge to the margin, so a footer that stretches grows upwards.
            desenha(*b, prep, pag_.margemEsquerda, m_.tamanho.height() - pag_.margemInferior - h,
                    pag_.larguraUtil(), h);
        }
    }

    // Moves the cursor below the tallest cell of the open row of columns. Does nothing when no row
    // is open, so callers need not check.
    void fechaLinhaColunas() {
        if (coluna_ == 0) return;
        y_ += alturaLinhaColunas_;
        coluna_ = 0;
        alturaLinhaColunas_ = 0;
    }

    void colocaDetalhe(FonteDados* fonte) {
        if (Banda* b = acha(TipoBanda::Detalhe)) {
            if (pag_.colunas > 1)
                colocaEmColuna(*b);
            else
                coloca(*b);
        }
        if (!fonte) return;
        for (auto& s : r_.subs_) {
            // Called while fonteAtual_ is still the main source, so the callback can use the main
            // row's fields to pick the matching sub-rows.
            if (s.posiciona) s.posiciona();
            const FonteDados* antes = r_.fonteAtual_;
            r_.fonteAtual_ = s.fonte;
            for (s.fonte->primeiro(); !s.fonte->fim(); s.fonte->proximo()) coloca(*s.banda);
            r_.fonteAtual_ = antes;
        }
    }

    // Runs the callback; false when the band is left out this time.
    bool prepara(Banda& b) {
        // Set back to true each time, so a callback that hides the band affects that printing
        // only.
        b.imprime_ = true;
        if (b.antes_) b.antes_(b);
        return b.imprime_;
    }

    // A band that does not fit goes to a new page, unless the page body is still empty (a
    // band taller than the body is placed anyway) or the page is being started.
    bool cabe(double h) const {
        // Heights add up in floating point; the tiny slack keeps a band that exactly fills the
        // page from being pushed over by rounding.
        return montandoPagina_ || y_ + h <= limite() + 1e-6 || y_ <= inicioCorpo_ + 1e-6;
    }

    void coloca(Banda& b) {
        // The callback comes before measuring because it may change texts, visibility or heights.
        if (!prepara(b)) return;
        // A full-width band must start below a partly filled row of columns. A band hidden by its
        // callback has already returned and leaves that row open.
        fechaLinhaColunas();
        const auto prep = preparaElementos(b);
        const double h = alturaFinal(b, prep);
        // A band with neither height nor elements to draw takes no space and must not cause a page
        // break.
        if (h <= 0 && prep.empty()) return;
        if (!cabe(h)) novaPagina();
        desenha(b, prep, pag_.margemEsquerda, y_, pag_.larguraUtil(), h);
        y_ += h;
    }

    void colocaEmColuna(Banda& b) {
        if (!prepara(b)) return;
        const auto prep = preparaElementos(b);
        const double h = alturaFinal(b, prep);
        // The page break is decided at the first column only, so a row of columns is never split
        // between pages.
        if (coluna_ == 0 && !cabe(h)) novaPagina();
        // With a 10 mm margin, 60 mm columns and 5 mm gaps, the third column (coluna_ = 2) starts
        // at 10 + 2 * 65 = 140.
        const double x =
            pag_.margemEsquerda + coluna_ * (pag_.larguraColuna() + pag_.espacoColunas);
        desenha(b, prep, x, y_, pag_.larguraColuna(), h);
        alturaLinhaColunas_ = std::max(alturaLinhaColunas_, h);
        if (++coluna_ >= pag_.colunas) fechaLinhaColunas();
    }

    QString textoDe(const Elemento& e) {
        switch (e.tipo_) {
            case Elemento::Tipo::Rotulo:
                return e.texto_;
            case Elemento::Tipo::Campo: {
                const QVariant v = r_.valor(e.campo_);
                // A format function replaces both the mask and the default formatting, and
                // receives the raw value, which may be null.
                return e.formato_ ? e.formato_(v) : TextoPadrao(v, e.mascara_);
            }
            case Elemento::Tipo::Calculado:
                return e.calcula_ ? e.calcula_() : e.texto_;
            case Elemento::Tipo::Data:
                return momento_.date().toString(e.mascara_.isEmpty() ? QStringLiteral("dd/MM/yy")
                                                                     : e.mascara_);
            case Elemento::Tipo::Hora:
                return momento_.time().toString(e.mascara_.isEmpty() ? QStringLiteral("hh:mm:ss")
                                                                     : e.mascara_);
            case Elemento::Tipo::DataHora:
                return momento_.toString(e.mascara_.isEmpty() ? QStringLiteral("dd/MM/yy hh:mm:ss")
                                                              : e.mascara_);
            case Elemento::Tipo::NumeroPagina:
                return e.texto_ + QString::number(r_.paginaAtual_);
            default:
                return {};
        }
    }

    // These are the kinds textoDe() has a case for; a new text kind has to be added in both places
    // to be measured and drawn.
    static bool Textual(Elemento::Tipo t) {
        return t == Elemento::Tipo::Rotulo || t == Elemento::Tipo::Campo ||
               t == Elemento::Tipo::Calculado || t == Elemento::Tipo::Data ||
               t == Elemento::Tipo::Hora || t == Elemento::Tipo::DataHora ||
               t == Elemento::Tipo::NumeroPagina;
    }

    // Texts are worked out once per printed band: the height and the drawing agree, and a
    // computed label's callback runs once.
    struct Preparado {
        const Elemento* e;
        QString texto;
        QRectF area;  // within the band
    };

    // Works out the text and its box inside the band. Without a set width, x is an anchor whose
    // meaning follows the alignment: at x = 100, a text 30 mm wide starts at 70 when
    // right-aligned, 85 when centred and 100 otherwise.
    Preparado medeTexto(const Elemento& e) {
        const QString t = textoDe(e);
        if (t.isEmpty()) return {&e, t, {}};
        const bool quebra = e.quebraLinha_ && e.largura_ > 0;
        const QSizeF s = MedeTexto(t, e.fonte_, quebra ? e.largura_ : 0);
        const double w = e.largura_ > 0 ? e.largura_ : s.width();
        // Wrapped text may grow past the set height but never shrinks below it: a set 5 with 12
        // measured gives 12. Unwrapped text keeps a set height exactly, and takes the measured one
        // if none is set.
        const double h = quebra || e.altura_ <= 0 ? std::max(s.height(), e.altura_) : e.altura_;
        double x = e.x_;
        if (e.largura_ <= 0) {
            if (e.alinhamento_ == Alinhamento::Direita) x -= w;
            if (e.alinhamento_ == Alinhamento::Centro) x -= w / 2;
        }
        return {&e, t, QRectF(x, e.y_, w, h)};
    }

    // Leaves out hidden elements, empty texts, null pictures and barcodes without a symbol, so
    // later steps need not check for them. The order of the elements is kept.
    std::vector<Preparado> preparaElementos(const Banda& b) {
        std::vector<Preparado> r;
        for (const auto& pe : b.elementos_) {
            const Elemento& e = *pe;
            if (!e.visivel_) continue;
            QRectF a(e.x_, e.y_, e.largura_, e.altura_);
            QString t;
            if (Textual(e.tipo_)) {
                Preparado p = medeTexto(e);
                if (!p.texto.isEmpty()) r.push_back(std::move(p));
                continue;
            }
            if (e.tipo_ == Elemento::Tipo::TextoRico) {
                t = e.texto_;
                if (e.altura_ <= 0) a.setHeight(AlturaTextoRico(t, e.fonte_, e.largura_));
            } else if (e.tipo_ == Elemento::Tipo::Figura) {
                if (e.imagem_.isNull()) continue;
                // A missing side comes from the picture's pixels at 96 per inch: 192 pixels become
                // 50.8 mm.
                if (a.width() <= 0) a.setWidth(px(e.imagem_.width()));
                if (a.height() <= 0) a.setHeight(px(e.imagem_.height()));
            } else if (e.tipo_ == Elemento::Tipo::CodigoBarras) {
                if (!e.simbolo_) continue;
            }
            r.push_back({&e, t, a});
        }
        return r;
    }

    // Only wrapped text and rich text without a set height can stretch the band: with a height of
    // 6, a wrapped text at y = 2 that is 9 mm tall gives 11. Other elements may hang below the
    // bottom edge without changing it.
    static double alturaFinal(const Banda& b, const std::vector<Preparado>& prep) {
        double h = b.altura_;
        for (const Preparado& p : prep) {
            const bool estica = (p.e->quebraLinha_ && Textual(p.e->tipo_)) ||
                                (p.e->tipo_ == Elemento::Tipo::TextoRico && p.e->altura_ <= 0);
            if (estica) h = std::max(h, p.area.bottom());
        }
        return h;
    }

    void desenha(const Banda& b, const std::vector<Preparado>& prep, double x0, double y0,
                 double largura, double h) {
        // This reference is valid only while no page is added, so nothing in this function may
        // call novaPagina().
        auto& itens = m_.paginas.back().itens;
        const QString banda = NomeBanda(b);
        // Taken by copy because a page number replaces its prepared text below.
        for (Preparado p : prep) {
            const Elemento& e = *p.e;
            // The band may have moved to a new page since its texts were worked out.
            if (e.tipo_ == Elemento::Tipo::NumeroPagina) p = medeTexto(e);
            Item it;
            it.area = p.area.translated(x0, y0);
            it.nome = e.nome_;
            it.banda = banda;
            it.fonte = e.fonte_;
            it.alinhamento = e.alinhamento_;
            it.espessura = e.espessura_;
            switch (e.tipo_) {
                case Elemento::Tipo::Linha:
                    it.tipo = TipoItem::Linha;
                    break;
                case Elemento::Tipo::Retangulo:
                    it.tipo = TipoItem::Retangulo;
                    it.preenchimento = e.preenchimento_;
                    break;
                case Elemento::Tipo::Figura:
                    it.tipo = TipoItem::Figura;
                    it.imagem = e.imagem_;
                    it.proporcional = e.proporcional_;
                    break;
                case Elemento::Tipo::CodigoBarras:
                    it.tipo = TipoItem::Barras;
                    it.barras = e.simbolo_;
                    // The symbol cannot be null here, since preparaElementos() skips barcodes
                    // without one.
                    it.texto = e.simbolo_->dados;
                    break;
                case Elemento::Tipo::TextoRico:
                    it.tipo = TipoItem::TextoRico;
                    it.texto = p.texto;
                    break;
                default:
                    it.tipo = TipoItem::Texto;
                    it.texto = p.texto;
                    // Same condition as in medeTexto(), so the text is drawn wrapped exactly when
                    // it was measured wrapped.
                    it.quebraLinha = e.quebraLinha_ && e.largura_ > 0;
                    break;
            }
            itens.push_back(std::move(it));
        }
        // Borders are added after the elements and so are painted over them. They use the final
        // height, so the frame follows a stretched band, and carry the band's name but no element
        // name.
        auto borda = [&](double xa, double ya, double xb, double yb) {
            Item it;
            it.tipo = TipoItem::Linha;
            it.area = QRectF(QPointF(xa, ya), QPointF(xb, yb));
            it.espessura = b.espessuraMoldura_;
            it.banda = banda;
            itens.push_back(std::move(it));
        };
        if (b.molduraTopo_) borda(x0, y0, x0 + largura, y0);
        if (b.molduraBase_) borda(x0, y0 + h, x0 + largura, y0 + h);
        if (b.molduraEsquerda_) borda(x0, y0, x0, y0 + h);
        if (b.molduraDireita_) borda(x0 + largura, y0, x0 + largura, y0 + h);
    }

    Relatorio& r_;
    const ConfiguracaoPagina& pag_;
    Modelo m_;
    QDateTime momento_;
    QHash<QString, QVariant> guardada_;
    // Top of the next band, in millimetres from the top of the page.
    double y_ = 0;
    double inicioCorpo_ = 0;
    bool aberta_ = false;
    bool montandoPagina_ = false;
    // Next column to fill; 0 means no row of columns is open, and y_ then needs no correction.
    int coluna_ = 0;
    // Tallest cell so far in the open row. y_ stays at the row's top until fechaLinhaColunas()
    // adds this.
    double alturaLinhaColunas_ = 0;
};

Modelo Relatorio::gera() {
    return Execucao(*this).roda();
}

}  // namespace plat::report
