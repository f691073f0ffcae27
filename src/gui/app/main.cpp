#include "app/kuoberu_app.h"

int main(int argc, char** argv)
{
    quorvel::gui::CKuoberuApp app(argc, argv);
    return app.Run();
}
