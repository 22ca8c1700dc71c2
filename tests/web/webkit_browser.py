#!/usr/bin/python3
# The web tests' own WebKitGTK browser, started by WebKitWebDriver in place of MiniBrowser:
# a bare window of the size asked for (MiniBrowser's toolbar keeps its window wider than any
# phone), a profile in the folder it is given, and every console message a page logs written
# to its standard output, which the test reads. /usr/bin/python3, not whatever python3 comes
# first on the path: the GTK bindings are Debian's.
import argparse
import json
import os
import signal
import sys

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import Gio, GLib, Gtk, WebKit2  # noqa: E402


def size(text):
    width, height = (int(n) for n in text.lower().split('x'))
    if width <= 0 or height <= 0:
        raise ValueError(text)
    return width, height


def arguments():
    parser = argparse.ArgumentParser(description='A bare WebKitGTK window for the web tests.')
    # The driver gives its browser only the arguments the test asks for: this one, as MiniBrowser
    # takes it, lets the driver in. Without it no session starts, and the driver never says so.
    parser.add_argument('--automation', action='store_true', help='let WebKitWebDriver drive the browser')
    parser.add_argument('--size', type=size, default=os.environ.get('POLLEN_WEBKIT_SIZE', '1024x768'),
                        help='the window\'s width and height in CSS pixels, as 360x640')
    parser.add_argument('--profile', default=os.environ.get('POLLEN_WEBKIT_PROFILE'),
                        help='the folder the browser keeps its data and cache in')
    parser.add_argument('--check', action='store_true',
                        help='say which WebKitGTK this is and end: whether the browser can start at all')
    parser.add_argument('--console', help='a file for the console messages and anything else the browser says, '
                        'in place of standard output')
    parser.add_argument('--proxy', help='a proxy for every request, as http://127.0.0.1:PORT/')
    parser.add_argument('--clock', metavar='YYYY-MM-DDTHH:MM',
                        help='the pages\' clock set to that local time before their own scripts run; it runs on from there')
    parser.add_argument('--trust-certificate', action='append', default=[], metavar='PEM:HOST',
                        help='a certificate this browser takes for that host alone, for this run')
    options = parser.parse_args()
    if not options.check and not options.profile:
        parser.error('--profile is needed: the browser keeps nothing in the user\'s own folders')
    return options


def main():
    options = arguments()
    if options.check:
        # WebKitWebDriver waits for ever on a browser that ends at once; the test asks this first.
        print(f'WebKitGTK {WebKit2.get_major_version()}.{WebKit2.get_minor_version()}.{WebKit2.get_micro_version()}')
        return 0
    # WebKit writes the page's console messages to standard error, not output as the setting's
    # name says, from the processes it starts for the page, which inherit this one's: both go
    # to the console file, or to standard output, before any of them starts.
    if options.console:
        out = os.open(options.console, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
        os.dup2(out, 1)
        os.close(out)
    os.dup2(1, 2)

    data = WebKit2.WebsiteDataManager(
        base_data_directory=os.path.join(options.profile, 'data'),
        base_cache_directory=os.path.join(options.profile, 'cache'),
    )
    if options.proxy:
        data.set_network_proxy_settings(WebKit2.NetworkProxyMode.CUSTOM,
                                        WebKit2.NetworkProxySettings.new(options.proxy, None))
    context = WebKit2.WebContext(website_data_manager=data)
    for trusted in options.trust_certificate:
        pem, host = trusted.rsplit(':', 1)
        context.allow_tls_certificate_for_host(Gio.TlsCertificate.new_from_file(pem), host)
    context.set_automation_allowed(options.automation)

    # The pages' clock, as the other browsers' tests set it: Date and Date.now from that moment on.
    content = WebKit2.UserContentManager()
    if options.clock:
        content.add_script(WebKit2.UserScript.new(
            '(() => { const Real = Date; const offset = new Real(%s).getTime() - Real.now();'
            ' class Fake extends Real { constructor(...a) { super(...(a.length === 0 ? [Real.now() + offset] : a)); }'
            ' static now() { return Real.now() + offset; } }'
            ' globalThis.Date = Fake; })();' % json.dumps(options.clock),
            WebKit2.UserContentInjectedFrames.ALL_FRAMES, WebKit2.UserScriptInjectionTime.START, None, None))

    settings = WebKit2.Settings()
    settings.set_enable_write_console_messages_to_stdout(True)
    # Left to WebKit: with acceleration off, every other screenshot the driver asks for waits
    # for a paint that never comes.

    windows = []

    def closed(view):
        window = view.get_toplevel()
        if window in windows:
            windows.remove(window)
            window.destroy()
        if not windows:
            Gtk.main_quit()

    def new_view(session):
        view = WebKit2.WebView(web_context=context, settings=settings, user_content_manager=content,
                               is_controlled_by_automation=options.automation)
        window = Gtk.Window()
        window.set_default_size(*options.size)
        window.add(view)
        view.connect('close', closed)
        window.connect('delete-event', lambda *_: closed(view) or True)
        windows.append(window)
        window.show_all()
        return view

    def started(context, session):
        info = WebKit2.ApplicationInfo()
        info.set_name('pollen-webkit-browser')
        info.set_version(WebKit2.get_major_version(), WebKit2.get_minor_version(), WebKit2.get_micro_version())
        session.set_application_info(info)
        session.connect('create-web-view', new_view)

    context.connect('automation-started', started)
    if not options.automation:
        # By hand, for a look at the page: one window, the address from the environment.
        new_view(None).load_uri(os.environ.get('POLLEN_WEBKIT_URL', 'about:blank'))
    # Ended as the test ends it, the browser closes its windows, and WebKit its own processes.
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: Gtk.main_quit() or False)
    Gtk.main()
    return 0


if __name__ == '__main__':
    sys.exit(main())
