#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// Process-wide values. Each has one owner window that sets it; the others only read it.

// Start-up and login.
extern QString NumTerminal;
extern QString TipoImpressora;
extern QByteArray CodigoImpNormal;
extern QString UsuarioLogin;
extern QString MasterLogin;
extern int TentativasLogin;
extern QString OperadorAtual;
extern QString MasterUsuario;
extern int DireitosUsuario;
extern QString CalenderAberto;

// Company header, loaded by the login.
extern QString NomeEmpresa;
extern QString EnderecoEmpresa;
extern QString CidadeEmpresa;
extern QString EstadoEmpresa;
extern QString CnpjEmpresa;
extern QString InscEstadualEmpresa;
extern QString FoneEmpresa;

// The last supervisor prompt.
extern QString NomeAutorizador;
extern QString MasterAutorizador;
extern int DireitosAutorizador;

// The open cash register and the sales options, set when the order screen opens.
extern int NumCaixa;
extern QDate DataCaixa;
extern int OpcoesVenda;
extern int OpcoesSemSenha;

// What the pickers hand back.
extern QString CodigoEscolhido;
extern QString ProdutoEscolhido;
extern QString TaxaEscolhida;
extern QString EntregadorEscolhido;
extern QString CodigoClienteNovo;

// The sale being closed.
extern QString FiltroMesasJuntas;
extern QString SenhaVenda;
extern QString MesaVenda;
extern QString VendaComCliente;
extern QString ConsumidorForcado;
extern QString ClienteVenda;
extern QString NomeClienteVenda;
extern QString NomeMisto;

// The cash book's windows among themselves.
extern QString ContaSelecionada;
extern int IdLancamento;
extern QString CodigoEscolhidoCaixa;
