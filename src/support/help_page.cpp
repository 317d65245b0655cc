/*
 * Holds the whole help page as one compile-time HTML string that HelpFile writes to disk and opens
 * in a browser. The program name from version.h is spliced in between raw-string pieces by
 * adjacent-literal concatenation, so CORVANE_PROGRAM_NAME must expand to a string literal. The
 * element ids settings, bug-report, feedback and about are the fragments that the section
 * constants of support.h name. Renaming an id, or a constant, breaks every link that opens that
 * section.
 */
#include "support/help_page.h"

#include "version/version.h"

namespace corvane::support {

// The page is static constexpr, so the returned view points at storage that lasts for the whole
// program. Callers may keep it, and no call allocates.
std::string_view helpPage() {
    // The R"html( ... )html" delimiter lets the text hold quotes, parentheses and backslashes as
    // written. The text must never contain the closing sequence itself. The report folders the
    // page names are those that the two defaultReportFolder versions build (Qt's generic data
    // location on Linux, LocalAppData on Windows, each plus corvane\bug-reports). The
    // settings-file search order it describes is carried out elsewhere in the program, so both
    // must be changed together.
    static constexpr std::string_view kPage = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>)html" CORVANE_PROGRAM_NAME R"html( - Instructions</title>
<style>
  body { font-family: sans-serif; max-width: 44em; margin: 2em auto; padding: 0 1em; color: #1c222c; line-height: 1.5; }
  h1 { color: #2c3644; } h2 { color: #2c3644; border-bottom: 1px solid #d6dee6; padding-bottom: .2em; }
  kbd, .button { background: #eef2f6; border: 1px solid #c8d0da; border-radius: 4px; padding: 0 .35em; }
  dt { font-weight: bold; margin-top: .6em; }
</style>
</head>
<body>
<h1>)html" CORVANE_PROGRAM_NAME R"html( - Instructions</h1>
<p>Corvane sits beside your browser as a small window. It watches the card game on the game
site, reads the board from the screen and shows the move it would make next, or plays for you.</p>

<h2>Getting started</h2>
<ol>
  <li>Open the game in your browser (Chrome, Chromium or Edge) and start a table.</li>
  <li>Start Corvane. The status line at the bottom says <em>Game Not Found</em> until it sees the
      browser, <em>Searching for game area</em> while it looks for the game in it, and
      <em>Monitoring game...</em> once it has found it.</li>
  <li>Corvane resets the browser's zoom once and sizes the window so that the game fits; leave
      the game visible while Corvane works.</li>
</ol>

<h2>The buttons</h2>
<dl>
  <dt><span class="button">Show Hint</span></dt>
  <dd>Shows the next move on the little board picture, with a red marker where Corvane would
      click. Nothing is clicked in the game. With <em>Always hint</em> on, the hint follows the
      game by itself.</dd>
  <dt><span class="button">Play Hint</span></dt>
  <dd>Plays exactly one move for you, then stops.</dd>
  <dt><span class="button">AutoPlay</span></dt>
  <dd>Plays game after game with the real mouse until you press it again (it then reads
      <em>Stop</em>). To stop without reaching the button, hold the mouse button down anywhere
      for three seconds without moving it.</dd>
  <dt><span class="button">Collapse</span> / <span class="button">Expand</span></dt>
  <dd>Hides the board picture to keep the window small; Show Hint is off while collapsed.</dd>
</dl>

<h2>Program options</h2>
<dl>
  <dt>Always on top</dt><dd>Keeps Corvane above other windows.</dd>
  <dt>Always hint</dt><dd>Shows a blinking hint whenever the game waits for a move.</dd>
  <dt>Minimize to tray</dt><dd>Minimizing puts Corvane next to the clock; double-click the icon to bring it back.</dd>
  <dt>Always play again</dt><dd>After a game ends, auto-play starts the next one. Play Time stops after the chosen time, at the end of the game then running.</dd>
  <dt>Sound</dt><dd>A WAV file played when Corvane starts, relative to the program's folder unless you give a full path.</dd>
  <dt>Play Speed</dt><dd>The pause between two moves: from fast (0.3 s) to slow (3 s).</dd>
</dl>

<h2 id="settings">Where the settings are kept</h2>
<p>The options are kept in a file named <code>Tavrin.ini</code>. Corvane looks for it in this order:</p>
<ol>
  <li>Beside the program, when a <code>Tavrin.ini</code> there can be written, or when there is none
      yet, the program's folder can be written and Corvane is not installed in the system (a copy
      of Corvane in a folder of its own keeps its settings with it).</li>
  <li>Otherwise in your own configuration folder: <code>$XDG_CONFIG_HOME/corvane/Tavrin.ini</code>
      on Linux (<code>~/.config/corvane/Tavrin.ini</code> when <code>XDG_CONFIG_HOME</code> is not
      set), <code>%APPDATA%\Corvane\Tavrin.ini</code> on Windows. This is where an installed
      Corvane keeps them. If you have no file there yet but a read-only <code>Tavrin.ini</code> is
      beside the program, Corvane starts from that one and writes yours the first time you press OK
      in the options.</li>
</ol>
<p><code>corvane --settings FILE</code> uses the file you name instead. When the options cannot be
saved (a read-only folder, a full disk), Corvane says so, naming the file and the reason; the
options you chose still apply until Corvane ends.</p>

<h2 id="bug-report">When something goes wrong: the bug report</h2>
<p>Choose <em>Help &rarr; Submit a bug report</em>. Describe what happened and save the report.
It is a text file on your computer that holds:</p>
<ul>
  <li>your description and the topic of the report;</li>
  <li>the program's name and version;</li>
  <li>the screens (size, position, dots per inch, scale), the game window Corvane found, the
      screen of the game it last recognised and where;</li>
  <li>the options Corvane runs with.</li>
</ul>
<p>It holds no picture of your screen and nothing about other windows. The report window says
where the file went: by default <code>~/.local/share/corvane/bug-reports/</code> on Linux and
<code>%LOCALAPPDATA%\corvane\bug-reports\</code> on Windows. Nothing is sent anywhere.</p>

<h2 id="feedback">Sending feedback and asking for a feature</h2>
<p>Corvane has no web site, forum or mail address of its own, and it never sends anything by
itself. To tell its makers about a problem or an idea:</p>
<ol>
  <li>Choose <em>Help &rarr; Submit a bug report</em> and write what you found or what you would
      like Corvane to do. For a feature, say what you do today and what should happen instead.</li>
  <li>Save the report. It is a plain text file; read it, and remove anything you would rather
      not share.</li>
  <li>Pass the file on to whoever gave you Corvane, the same way you got it (the package's
      maintainer, or the people whose sources you built).</li>
</ol>

<h2 id="about">About Corvane</h2>
<p>)html" CORVANE_PROGRAM_NAME R"html( is a free helper for a card game played in the browser. It
reads the game from the screen and moves the mouse only while you let it. This page comes with
the program; there is no other copy of it on the web. Use Corvane only where the game's rules
allow helpers, at your own risk.</p>
</body>
</html>
)html";
    // size() counts the characters of the literal without its terminating NUL, so HelpFile writes
    // exactly the page, ending in the newline after </html>.
    return kPage;
}

}  // namespace corvane::support
