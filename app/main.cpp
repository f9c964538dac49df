#include "shell/startup/run.h"

int main() { quelmora::shell::run(); }
