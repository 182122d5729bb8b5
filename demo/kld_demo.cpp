#include "kld_demo.h"

#include "kld_w1.h"
#include "kld_w2.h"

#include <exception>
#include <kalendo/tapplication.h>

void CreateDemoForms(TApplication &application)
{
    application.CreateForm(Form1);
    application.CreateForm(Form2);
}

int RunDemo(int &argc, char **argv, const std::function<void(TApplication &)> &beforeRun)
{
    TApplication application(argc, argv);
    try {
        CreateDemoForms(application);
    } catch (...) {
        // A window that could not be built at all: say so and go no further.
        application.ShowException(std::current_exception());
        application.DestroyForms();
        return 1;
    }
    if (beforeRun)
        beforeRun(application);
    return application.Run();
}
