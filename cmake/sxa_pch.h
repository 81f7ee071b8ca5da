#pragma once
#include "sxa_pch_core.h"
#ifdef __cplusplus
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <QtNetwork/QTcpSocket>
#endif
