#pragma once

class QWidget;

// The face the root view shows once the version gate lets the program run:
// the router's page stack, starting at "/login".
QWidget *createRouterFace(QWidget *parent);
