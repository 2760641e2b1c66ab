#!/usr/bin/python3
"""Nimbrel's form designer launcher: starts Qt 6 Designer on forms.

    designer.app [-client] [-MainWindowWizard FORM | -DialogWizard FORM] [FORM...]

-client              accepted and ignored: every call starts its own Designer
-MainWindowWizard F  make F from our main-window form first, unless it exists
-DialogWizard F      make F from our dialog form (buttons at the bottom) first,
                     unless it exists

A wizard's form is announced to the IDE on standard error with the request
"NBKEYWORD:save:PATH", which adds it to the open project (Qt 6 Designer sends
no such request), so a new project shows its form.

The program is Qt 6's Designer; NIMBREL_DESIGNER names another one.
"""

import os
import shutil
import sys

DESIGNERS = ("/usr/lib/qt6/bin/designer", "designer6")
HERE = os.path.dirname(os.path.abspath(__file__))
WIZARD_FORMS = {
    "-MainWindowWizard": os.path.join(HERE, os.pardir, "designer", "mainwindow.ui"),
    "-DialogWizard": os.path.join(HERE, os.pardir, "designer", "dialog.ui"),
}


def fail(message):
    sys.stderr.write("designer.app: %s\n" % message)
    sys.exit(2)


def designer():
    chosen = os.environ.get("NIMBREL_DESIGNER")
    for candidate in ((chosen,) if chosen else DESIGNERS):
        found = shutil.which(candidate)
        if found:
            return found
    fail("Qt 6 Designer was not found (looked for %s)" % ", ".join((chosen,) if chosen else DESIGNERS))


def make_from_wizard(template, form):
    """Copies the wizard's form to FORM; an existing file is left as it is."""
    try:
        with open(template, "rb") as source:
            text = source.read()
        with open(form, "xb") as target:
            target.write(text)
    except FileExistsError:
        pass
    except OSError as error:
        fail("cannot make %s: %s" % (form, error))


def announce(form):
    """Asks the IDE to add the form to its project (the IDE reads the request by lines)."""
    sys.stderr.write("NBKEYWORD:save:%s\n" % os.path.abspath(form))
    sys.stderr.flush()


def main(arguments):
    forms = []
    rest = list(arguments)
    while rest:
        argument = rest.pop(0)
        if argument == "-client":
            continue
        if argument in WIZARD_FORMS:
            if not rest:
                fail("%s needs a form file" % argument)
            form = rest.pop(0)
            make_from_wizard(WIZARD_FORMS[argument], form)
            announce(form)
            forms.append(form)
        elif argument.startswith("-"):
            fail("unknown option %s" % argument)
        else:
            forms.append(argument)
    program = designer()
    sys.stdout.flush()
    # Designer takes this process's place, so its output reaches the IDE directly.
    os.execv(program, [program] + forms)


if __name__ == "__main__":
    main(sys.argv[1:])
