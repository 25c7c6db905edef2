/*
 * Defines the program-wide state that screens share: terminal and printer settings, login,
 * company, cash and current selections. Nothing here guards or announces a change, so a reader
 * gets whatever was written last.
 */
#include "foundation/Globais.h"

// Built during static initialisation, so another source file's static initialiser must not rely on
// it.
QString NumTerminal = QStringLiteral("01");
QString TipoImpressora = QStringLiteral("0");
QByteArray CodigoImpNormal = QByteArray(1, '\x12');
QString UsuarioLogin;
QString MasterLogin;
int TentativasLogin = 0;
QString OperadorAtual;
QString MasterUsuario;
int DireitosUsuario = 0;
QString CalenderAberto;

QString NomeEmpresa;
QString EnderecoEmpresa;
QString CidadeEmpresa;
QString EstadoEmpresa;
QString CnpjEmpresa;
QString InscEstadualEmpresa;
QString FoneEmpresa;

QString NomeAutorizador;
QString MasterAutorizador;
int DireitosAutorizador = 0;

int NumCaixa = 0;
// Null, hence invalid, until a date is assigned.
QDate DataCaixa;
int OpcoesVenda = 0;
int OpcoesSemSenha = 0;

QString CodigoEscolhido;
QString ProdutoEscolhido;
QString TaxaEscolhida;
QString EntregadorEscolhido;
QString CodigoClienteNovo;

QString FiltroMesasJuntas;
QString SenhaVenda;
QString MesaVenda;
QString VendaComCliente;
QString ConsumidorForcado;
QString ClienteVenda;
QString NomeClienteVenda;
QString NomeMisto;

QString ContaSelecionada;
int IdLancamento = 0;
QString CodigoEscolhidoCaixa;
