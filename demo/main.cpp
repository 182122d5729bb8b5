// The entry of KLD_DEMO. It takes no options: argc and argv only reach Qt.
#include "kld_demo.h"

int main(int argc, char **argv)
{
    return RunDemo(argc, argv);
}
