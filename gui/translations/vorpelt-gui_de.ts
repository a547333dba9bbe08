<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DumpVerdict</name>
    <message>
        <source>Header checksum wrong: %1 in the header, %2 computed</source>
        <translation>Header-Prüfsumme falsch: %1 im Header, %2 berechnet</translation>
    </message>
    <message>
        <source>Global checksum wrong: %1 in the header, %2 computed</source>
        <translation>Globale Prüfsumme falsch: %1 im Header, %2 berechnet</translation>
    </message>
    <message>
        <source>File length padded against the header</source>
        <translation>Dateilänge gegenüber dem Header aufgefüllt</translation>
    </message>
    <message>
        <source>File length cut against the header</source>
        <translation>Dateilänge gegenüber dem Header gekürzt</translation>
    </message>
    <message>
        <source>A copier header of %1 bytes before the ROM</source>
        <translation>Ein Kopierer-Header von %1 Bytes vor dem ROM</translation>
    </message>
    <message>
        <source>An overdump: the header&apos;s ROM %1 times over</source>
        <translation>Ein Overdump: das ROM des Headers %1-mal hintereinander</translation>
    </message>
    <message>
        <source>File longer than the header&apos;s ROM</source>
        <translation>Datei länger als das ROM des Headers</translation>
    </message>
    <message>
        <source>Good dump: %1</source>
        <translation>Gutes Abbild: %1</translation>
    </message>
    <message>
        <source>Bad dump, closest: %1</source>
        <translation>Schlechtes Abbild, am nächsten: %1</translation>
    </message>
    <message>
        <source>Not in the database</source>
        <translation>Nicht in der Datenbank</translation>
    </message>
    <message>
        <source>vorpelt-check gave no report on the file</source>
        <translation>vorpelt-check hat keinen Bericht über die Datei geliefert</translation>
    </message>
    <message>
        <source>%1 %2, database %3</source>
        <translation>%1 %2, Datenbank %3</translation>
    </message>
    <message>
        <source>Checksums and length hold (no dump database is set)</source>
        <translation>Prüfsummen und Länge stimmen (keine Abbild-Datenbank eingestellt)</translation>
    </message>
    <message>
        <source>Not a good dump</source>
        <translation>Kein gutes Abbild</translation>
    </message>
</context>
<context>
    <name>FileNames</name>
    <message>
        <source>%1 cannot be made: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>no free name for a backup in %1</source>
        <translation>kein freier Name für eine Sicherung in %1</translation>
    </message>
</context>
<context>
    <name>LineTestSteps</name>
    <message>
        <source>loads the address latches and the data latch, then holds the write state: the data latch drives D0-D7</source>
        <translation>lädt die Adress-Latches und das Daten-Latch und bleibt dann im Schreibzustand: das Daten-Latch treibt D0-D7</translation>
    </message>
    <message>
        <source>loads the data latch, then holds the write state: the data latch drives D0-D7</source>
        <translation>lädt das Daten-Latch und bleibt dann im Schreibzustand: das Daten-Latch treibt D0-D7</translation>
    </message>
    <message>
        <source>loads A0-A7 from the data lines, then idles</source>
        <translation>lädt A0-A7 von den Datenleitungen und geht dann in Ruhe</translation>
    </message>
    <message>
        <source>loads A8-A15 from the data lines, then idles</source>
        <translation>lädt A8-A15 von den Datenleitungen und geht dann in Ruhe</translation>
    </message>
    <message>
        <source>asserts CS on its own</source>
        <translation>aktiviert CS allein</translation>
    </message>
    <message>
        <source>idles: CS is released</source>
        <translation>ruht: CS ist freigegeben</translation>
    </message>
    <message>
        <source>idles: RD is asserted</source>
        <translation>ruht: RD ist aktiv</translation>
    </message>
    <message>
        <source>holds the write state: RD is released</source>
        <translation>bleibt im Schreibzustand: RD ist freigegeben</translation>
    </message>
    <message>
        <source>holds the write state with data bit 0 set: WR is asserted</source>
        <translation>bleibt im Schreibzustand mit gesetztem Datenbit 0: WR ist aktiv</translation>
    </message>
    <message>
        <source>idles: WR is released</source>
        <translation>ruht: WR ist freigegeben</translation>
    </message>
    <message>
        <source>holds the write state with data bit 1 set: audio in is asserted</source>
        <translation>bleibt im Schreibzustand mit gesetztem Datenbit 1: der Audio-Eingang ist aktiv</translation>
    </message>
    <message>
        <source>idles: audio in is released</source>
        <translation>ruht: der Audio-Eingang ist freigegeben</translation>
    </message>
    <message>
        <source>The Bung GB-Xchanger has no line test: vorpelt-xc only says so and drives no line.</source>
        <translation>Der Bung GB-Xchanger hat keinen Leitungstest: vorpelt-xc meldet nur das und treibt keine Leitung.</translation>
    </message>
    <message>
        <source>No line test is known for %1.</source>
        <translation>Für %1 ist kein Leitungstest bekannt.</translation>
    </message>
</context>
<context>
    <name>OpenedText</name>
    <message>
        <source>neither a ROM image nor a save</source>
        <translation>weder ein ROM-Abbild noch ein Spielstand</translation>
    </message>
</context>
<context>
    <name>Questions</name>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen ...</translation>
    </message>
    <message>
        <source>ROM image</source>
        <translation>ROM-Abbild</translation>
    </message>
    <message>
        <source>ROM images (*.gb *.gbc);;All files (*)</source>
        <translation>ROM-Abbilder (*.gb *.gbc);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Program a flash cartridge</source>
        <translation>Ein Flash-Modul programmieren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Image (or start-up image)</source>
        <translation>&amp;Abbild (oder Startabbild)</translation>
    </message>
    <message>
        <source>Game &amp;%1 (optional)</source>
        <translation>Spiel &amp;%1 (optional)</translation>
    </message>
    <message>
        <source>&amp;MBC3/MBC5 style cartridge (one image only)</source>
        <translation>&amp;Modul nach MBC3/MBC5-Art (nur ein Abbild)</translation>
    </message>
</context>
<context>
    <name>RateMeter</name>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>%1 KB/s</source>
        <translation>%1 KB/s</translation>
    </message>
    <message>
        <source>%1 bytes/s</source>
        <translation>%1 Bytes/s</translation>
    </message>
    <message>
        <source>time left: unknown</source>
        <translation>Restzeit: unbekannt</translation>
    </message>
    <message>
        <source>%1:%2:%3 left</source>
        <translation>noch %1:%2:%3</translation>
    </message>
    <message>
        <source>%1:%2 left</source>
        <translation>noch %1:%2</translation>
    </message>
</context>
<context>
    <name>Request</name>
    <message>
        <source>The cartridge was not changed.</source>
        <translation>Das Modul wurde nicht verändert.</translation>
    </message>
    <message>
        <source>The flash cartridge is partly erased or programmed: program it again before you use it.</source>
        <translation>Das Flash-Modul ist teilweise gelöscht oder programmiert: programmieren Sie es erneut, bevor Sie es benutzen.</translation>
    </message>
    <message>
        <source>The cartridge&apos;s save is partly overwritten; %1 holds it as it was, restore it from there.</source>
        <translation>Der Spielstand des Moduls ist teilweise überschrieben; %1 enthält ihn wie zuvor, stellen Sie ihn von dort wieder her.</translation>
    </message>
    <message>
        <source>The cartridge&apos;s save is partly overwritten: restore it from a backup.</source>
        <translation>Der Spielstand des Moduls ist teilweise überschrieben: stellen Sie ihn aus einer Sicherung wieder her.</translation>
    </message>
    <message>
        <source>the program ended with status %1</source>
        <translation>das Programm endete mit Status %1</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <source>Done: %1</source>
        <translation>Fertig: %1</translation>
    </message>
    <message>
        <source>%1 is as it was before.</source>
        <translation>%1 ist wie zuvor.</translation>
    </message>
    <message>
        <source>No file was made.</source>
        <translation>Es wurde keine Datei angelegt.</translation>
    </message>
    <message>
        <source>%1 is no longer there.</source>
        <translation>%1 ist nicht mehr da.</translation>
    </message>
    <message>
        <source>%1 was changed: do not take it for a whole copy.</source>
        <translation>%1 wurde verändert: halten Sie es nicht für eine vollständige Kopie.</translation>
    </message>
    <message>
        <source>Restored from %1: the battery RAM now equals the file.</source>
        <translation>Aus %1 wiederhergestellt: das Batterie-RAM gleicht jetzt der Datei.</translation>
    </message>
    <message>
        <source>Restored from %1.</source>
        <translation>Aus %1 wiederhergestellt.</translation>
    </message>
    <message>
        <source>Programmed %1.</source>
        <translation>%1 programmiert.</translation>
    </message>
    <message numerus="yes">
        <source>Programmed %n image(s):</source>
        <translation>
            <numerusform>%n Abbild programmiert:</numerusform>
            <numerusform>%n Abbilder programmiert:</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 into %2</source>
        <translation>%1 nach %2</translation>
    </message>
    <message>
        <source>%1 was written.</source>
        <translation>%1 wurde geschrieben.</translation>
    </message>
    <message>
        <source>The save it held before is in %1.</source>
        <translation>Der Spielstand, den es vorher enthielt, liegt in %1.</translation>
    </message>
    <message>
        <source>block %1 (%2-%3)</source>
        <translation>Block %1 (%2-%3)</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>The program was stopped by a signal.</source>
        <translation>Das Programm wurde durch ein Signal angehalten.</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Cancel came too late: the program had already finished.</source>
        <translation>Abbrechen kam zu spät: das Programm war schon fertig.</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Reads and writes Game Boy cartridges through the vorpelt programs.</source>
        <translation>Liest und schreibt Game-Boy-Module über die vorpelt-Programme.</translation>
    </message>
    <message>
        <source>a ROM image, a save or a camera&apos;s save to open</source>
        <translation>ein ROM-Abbild, ein Spielstand oder ein Kamera-Spielstand zum Öffnen</translation>
    </message>
</context>
<context>
    <name>vorpelt::gui::AlbumPage</name>
    <message>
        <source>a camera&apos;s save holds 128 KB</source>
        <translation>ein Kamera-Spielstand umfasst 128 KB</translation>
    </message>
    <message>
        <source>its album index has no camera marker</source>
        <translation>sein Albumverzeichnis trägt keine Kamera-Kennung</translation>
    </message>
    <message>
        <source>the checksums of its album index do not hold</source>
        <translation>die Prüfsummen seines Albumverzeichnisses stimmen nicht</translation>
    </message>
    <message>
        <source>Open the 128 KB save of a Game Boy Camera to see its photos.</source>
        <translation>Öffnen Sie den 128-KB-Spielstand einer Game Boy Camera, um ihre Fotos zu sehen.</translation>
    </message>
    <message>
        <source>Open camera save...</source>
        <translation>Kamera-Spielstand öffnen ...</translation>
    </message>
    <message>
        <source>Export as PNG...</source>
        <translation>Als PNG exportieren ...</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a Game Boy Camera save: %2.</source>
        <translation>%1 ist kein Spielstand einer Game Boy Camera: %2.</translation>
    </message>
    <message>
        <source>Photo %1</source>
        <translation>Foto %1</translation>
    </message>
    <message>
        <source>%1: 1 photo</source>
        <translation>%1: 1 Foto</translation>
    </message>
    <message>
        <source>%1: %2 photos</source>
        <translation>%1: %2 Fotos</translation>
    </message>
    <message>
        <source>The photos could not be written: no memory for the report.</source>
        <translation>Die Fotos konnten nicht geschrieben werden: kein Speicher für den Bericht.</translation>
    </message>
    <message>
        <source>The photos could not be written: %1</source>
        <translation>Die Fotos konnten nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>1 photo written to %1</source>
        <translation>1 Foto nach %1 geschrieben</translation>
    </message>
    <message>
        <source>%1 photos written to %2</source>
        <translation>%1 Fotos nach %2 geschrieben</translation>
    </message>
</context>
<context>
    <name>vorpelt::gui::ChildRun</name>
    <message>
        <source>a program is still running</source>
        <translation>ein Programm läuft noch</translation>
    </message>
    <message>
        <source>cannot make the progress channel: %1</source>
        <translation>der Fortschrittskanal kann nicht angelegt werden: %1</translation>
    </message>
</context>
<context>
    <name>vorpelt::gui::FileField</name>
    <message>
        <source>Choose the file</source>
        <translation>Die Datei wählen</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
</context>
<context>
    <name>vorpelt::gui::HeaderPanel</name>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>in Ordnung</translation>
    </message>
    <message>
        <source>wrong</source>
        <translation>falsch</translation>
    </message>
    <message>
        <source>Cartridge header</source>
        <translation>Modul-Header</translation>
    </message>
    <message>
        <source>No header read yet</source>
        <translation>Noch kein Header gelesen</translation>
    </message>
    <message>
        <source>Read the header to see the cartridge.</source>
        <translation>Lesen Sie den Header, um das Modul zu sehen.</translation>
    </message>
    <message>
        <source>Header of %1</source>
        <translation>Header von %1</translation>
    </message>
    <message>
        <source>The Nintendo logo: right</source>
        <translation>Das Nintendo-Logo: richtig</translation>
    </message>
    <message>
        <source>Not the Nintendo logo: a console will not start it</source>
        <translation>Nicht das Nintendo-Logo: eine Konsole startet es nicht</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Licensee</source>
        <translation>Lizenznehmer</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Super Game Boy</source>
        <translation>Super Game Boy</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>ROM</source>
        <translation>ROM</translation>
    </message>
    <message>
        <source>%1 (code %2)</source>
        <translation>%1 (Code %2)</translation>
    </message>
    <message>
        <source>RAM</source>
        <translation>RAM</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Uhr</translation>
    </message>
    <message>
        <source>Header checksum</source>
        <translation>Header-Prüfsumme</translation>
    </message>
    <message>
        <source>Global checksum</source>
        <translation>Globale Prüfsumme</translation>
    </message>
</context>
<context>
    <name>vorpelt::gui::LineTestDrawing</name>
    <message>
        <source>Start the line test: each step lights the pins it drives and the pins to measure.</source>
        <translation>Starten Sie den Leitungstest: jeder Schritt hebt die Pins hervor, die er treibt, und die Pins, die zu messen sind.</translation>
    </message>
    <message>
        <source>Measure pin %1 (%2): it should be high.</source>
        <translation>Messen Sie Pin %1 (%2): er sollte high sein.</translation>
    </message>
    <message>
        <source>Measure pin %1 (%2): it should be low.</source>
        <translation>Messen Sie Pin %1 (%2): er sollte low sein.</translation>
    </message>
    <message>
        <source>Measure pins %1-%2 (%3): they should all be high.</source>
        <translation>Messen Sie die Pins %1-%2 (%3): sie sollten alle high sein.</translation>
    </message>
    <message>
        <source>Measure pins %1-%2 (%3): they should all be low.</source>
        <translation>Messen Sie die Pins %1-%2 (%3): sie sollten alle low sein.</translation>
    </message>
    <message>
        <source>mode word 80: ports A, B and C are outputs</source>
        <translation>Modus-Wort 80: Ports A, B und C sind Ausgänge</translation>
    </message>
    <message>
        <source>port A (A0-A7) = %1</source>
        <translation>Port A (A0-A7) = %1</translation>
    </message>
    <message>
        <source>port B (A8-A15) = %1</source>
        <translation>Port B (A8-A15) = %1</translation>
    </message>
    <message>
        <source>port C (D0-D7) = %1</source>
        <translation>Port C (D0-D7) = %1</translation>
    </message>
    <message>
        <source>control lines&apos; port, bit %1 (%2) = %3</source>
        <translation>Port der Steuerleitungen, Bit %1 (%2) = %3</translation>
    </message>
    <message>
        <source>The card writes %1.</source>
        <translation>Die Karte schreibt %1.</translation>
    </message>
    <message>
        <source>The PC writes %1 to the data register, then %2 to the control register.</source>
        <translation>Der PC schreibt %1 in das Datenregister, dann %2 in das Steuerregister.</translation>
    </message>
    <message>
        <source>The PC writes %1 to the control register.</source>
        <translation>Der PC schreibt %1 in das Steuerregister.</translation>
    </message>
    <message>
        <source>The reader %1.</source>
        <translation>Das Lesegerät %1.</translation>
    </message>
    <message>
        <source>Programming card: the ports of its two 8255 chips</source>
        <translation>Programmierkarte: die Ports ihrer beiden 8255-Bausteine</translation>
    </message>
    <message>
        <source>1st 8255, port A</source>
        <translation>1. 8255, Port A</translation>
    </message>
    <message>
        <source>1st 8255, port B</source>
        <translation>1. 8255, Port B</translation>
    </message>
    <message>
        <source>1st 8255, port C</source>
        <translation>1. 8255, Port C</translation>
    </message>
    <message>
        <source>2nd 8255, port C</source>
        <translation>2. 8255, Port C</translation>
    </message>
    <message>
        <source>PC parallel port (25 pins), reader in the first wiring</source>
        <translation>Parallelport des PCs (25 Pins), Lesegerät in der ersten Verdrahtung</translation>
    </message>
    <message>
        <source>PC parallel port (25 pins), reader in the second wiring</source>
        <translation>Parallelport des PCs (25 Pins), Lesegerät in der zweiten Verdrahtung</translation>
    </message>
    <message>
        <source>driven high</source>
        <translation>auf high getrieben</translation>
    </message>
    <message>
        <source>driven low</source>
        <translation>auf low getrieben</translation>
    </message>
    <message>
        <source>control line the step switches</source>
        <translation>Steuerleitung, die der Schritt schaltet</translation>
    </message>
    <message>
        <source>Cartridge connector (32 pins)</source>
        <translation>Modulsteckplatz (32 Pins)</translation>
    </message>
</context>
<context>
    <name>vorpelt::gui::LineTestPage</name>
    <message>
        <source>Start the line test</source>
        <translation>Leitungstest starten</translation>
    </message>
    <message>
        <source>Checked: next step</source>
        <translation>Geprüft: nächster Schritt</translation>
    </message>
    <message>
        <source>Line test</source>
        <translation>Leitungstest</translation>
    </message>
    <message>
        <source>The program drives each group of lines low, then high, and says which pins of the cartridge connector to measure. Check each with a meter or a logic probe, then go on to the next step.</source>
        <translation>Das Programm treibt jede Leitungsgruppe erst auf low, dann auf high, und sagt, welche Pins des Modulsteckplatzes zu messen sind. Prüfen Sie jeden mit einem Messgerät oder einem Logiktester und gehen Sie dann zum nächsten Schritt.</translation>
    </message>
    <message>
        <source>Test complete: the interface is released.</source>
        <translation>Test abgeschlossen: die Schnittstelle ist freigegeben.</translation>
    </message>
    <message>
        <source>Step %1 of %2: %3 high</source>
        <translation>Schritt %1 von %2: %3 high</translation>
    </message>
    <message>
        <source>Step %1 of %2: %3 low</source>
        <translation>Schritt %1 von %2: %3 low</translation>
    </message>
</context>
<context>
    <name>vorpelt::gui::MainWindow</name>
    <message>
        <source>Read and show the cartridge&apos;s header (-a)</source>
        <translation>Den Header des Moduls lesen und zeigen (-a)</translation>
    </message>
    <message>
        <source>Save the cartridge&apos;s ROM into a file (-s)</source>
        <translation>Das ROM des Moduls in eine Datei sichern (-s)</translation>
    </message>
    <message>
        <source>Compare the cartridge&apos;s ROM with a file (-v)</source>
        <translation>Das ROM des Moduls mit einer Datei vergleichen (-v)</translation>
    </message>
    <message>
        <source>Show 256 bytes of the cartridge (-d)</source>
        <translation>256 Bytes des Moduls zeigen (-d)</translation>
    </message>
    <message>
        <source>Back up the battery RAM into a file (-b)</source>
        <translation>Das Batterie-RAM in eine Datei sichern (-b)</translation>
    </message>
    <message>
        <source>Compare the battery RAM with a file (-f)</source>
        <translation>Das Batterie-RAM mit einer Datei vergleichen (-f)</translation>
    </message>
    <message>
        <source>Overwrite the battery RAM with one byte (-o)</source>
        <translation>Das Batterie-RAM mit einem Byte überschreiben (-o)</translation>
    </message>
    <message>
        <source>Save a combined 64-in-1 module (-c)</source>
        <translation>Ein kombiniertes 64-in-1-Modul sichern (-c)</translation>
    </message>
    <message>
        <source>Program a flash cartridge (-p, -n, -m)</source>
        <translation>Ein Flash-Modul programmieren (-p, -n, -m)</translation>
    </message>
    <message>
        <source>Erase a flash cartridge (-e)</source>
        <translation>Ein Flash-Modul löschen (-e)</translation>
    </message>
    <message>
        <source>Line test</source>
        <translation>Leitungstest</translation>
    </message>
    <message>
        <source>Check the reader&apos;s wiring step by step (-t)</source>
        <translation>Die Verdrahtung des Lesegeräts Schritt für Schritt prüfen (-t)</translation>
    </message>
    <message>
        <source>ROM images (*.gb *.gbc);;All files (*)</source>
        <translation>ROM-Abbilder (*.gb *.gbc);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save files (*.sav);;All files (*)</source>
        <translation>Spielstände (*.sav);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation>(kein Titel)</translation>
    </message>
    <message>
        <source>battery RAM</source>
        <translation>Batterie-RAM</translation>
    </message>
    <message>
        <source>%1 KB of battery RAM</source>
        <translation>%1 KB Batterie-RAM</translation>
    </message>
    <message>
        <source>Restore the save game of

    %1

from %2?

This overwrites its %3.</source>
        <translation>Den Spielstand von

    %1

aus %2 wiederherstellen?

Das überschreibt sein %3.</translation>
    </message>
    <message>
        <source>Fill the save game of

    %1

with the byte %2?

This overwrites its %3.</source>
        <translation>Den Spielstand von

    %1

mit dem Byte %2 füllen?

Das überschreibt sein %3.</translation>
    </message>
    <message>
        <source>Erase the flash cartridge

    %1?

This erases all of its flash memory.</source>
        <translation>Das Flash-Modul

    %1

löschen?

Das löscht seinen ganzen Flash-Speicher.</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Reading a page</source>
        <translation>Eine Seite lesen</translation>
    </message>
    <message>
        <source>Backing up</source>
        <translation>Sichern des Spielstands</translation>
    </message>
    <message>
        <source>Restoring</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Comparing</source>
        <translation>Vergleichen des Spielstands</translation>
    </message>
    <message>
        <source>Filling</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <source>Saving the module</source>
        <translation>Sichern des Moduls</translation>
    </message>
    <message>
        <source>Identifying the flash chip</source>
        <translation>Erkennen des Flash-Bausteins</translation>
    </message>
    <message>
        <source>Erasing</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Programming</source>
        <translation>Programmieren</translation>
    </message>
    <message>
        <source>Vorpelt</source>
        <translation>Vorpelt</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>Vorgänge</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Lauf</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Page view</source>
        <translation>Seitenansicht</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Einstellungen ...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Cancelling: the program is stopping safely...</source>
        <translation>Abbrechen: das Programm hält sicher an ...</translation>
    </message>
    <message>
        <source>Game Boy Camera save</source>
        <translation>Spielstand einer Game Boy Camera</translation>
    </message>
    <message>
        <source>Export the photos into</source>
        <translation>Die Fotos exportieren nach</translation>
    </message>
    <message>
        <source>Save the ROM into</source>
        <translation>Das ROM sichern in</translation>
    </message>
    <message>
        <source>Verify against</source>
        <translation>Vergleichen mit</translation>
    </message>
    <message>
        <source>Back up into</source>
        <translation>Sichern in</translation>
    </message>
    <message>
        <source>Restore from</source>
        <translation>Wiederherstellen aus</translation>
    </message>
    <message>
        <source>Compare with</source>
        <translation>Vergleichen mit</translation>
    </message>
    <message>
        <source>Page (1 = 0100-01FF, 160 = the first of the battery RAM)</source>
        <translation>Seite (1 = 0100-01FF, 160 = die erste des Batterie-RAMs)</translation>
    </message>
    <message>
        <source>Fill save</source>
        <translation>Spielstand füllen</translation>
    </message>
    <message>
        <source>Fill byte (0-255)</source>
        <translation>Füllbyte (0-255)</translation>
    </message>
    <message>
        <source>Flash cartridge</source>
        <translation>Flash-Modul</translation>
    </message>
    <message>
        <source>4-Mbit module</source>
        <translation>4-Mbit-Modul</translation>
    </message>
    <message>
        <source>16/32-Mbit module</source>
        <translation>16/32-Mbit-Modul</translation>
    </message>
    <message>
        <source>Nintendo 32-Mbit flash cartridge</source>
        <translation>Nintendo-32-Mbit-Flash-Modul</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>%1 was not found beside vorpelt-gui or on PATH: name its folder in the preferences.</source>
        <translation>%1 wurde weder neben vorpelt-gui noch im PATH gefunden: nennen Sie seinen Ordner in den Einstellungen.</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>%1 konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>Running %1</source>
        <translation>%1 läuft</translation>
    </message>
    <message>
        <source>%1 of %2 bytes, bank %3</source>
        <translation>%1 von %2 Bytes, Bank %3</translation>
    </message>
    <message>
        <source>Flash chip: %1 %2</source>
        <translation>Flash-Baustein: %1 %2</translation>
    </message>
    <message>
        <source>vorpelt-check was not found: no verdict on the dump.</source>
        <translation>vorpelt-check wurde nicht gefunden: kein Urteil über das Abbild.</translation>
    </message>
    <message>
        <source>vorpelt-check: %1</source>
        <translation>vorpelt-check: %1</translation>
    </message>
    <message>
        <source>Dump check: %1</source>
        <translation>Abbildprüfung: %1</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>beside vorpelt-gui, then PATH</source>
        <translation>neben vorpelt-gui, dann PATH</translation>
    </message>
    <message>
        <source>One dump database (Logiqx XML datafile) per line</source>
        <translation>Eine Abbild-Datenbank (Logiqx-XML-Datendatei) je Zeile</translation>
    </message>
    <message>
        <source>%1 bytes of battery RAM</source>
        <translation>%1 Bytes Batterie-RAM</translation>
    </message>
    <message>
        <source>%1 (blank)</source>
        <translation>%1 (leer)</translation>
    </message>
    <message>
        <source>Program the flash cartridge

    %1

with
    %2?

This erases and overwrites all of its flash memory.</source>
        <translation>Das Flash-Modul

    %1

mit
    %2

programmieren?

Das löscht und überschreibt seinen ganzen Flash-Speicher.</translation>
    </message>
    <message>
        <source>Its battery RAM is backed up first into %1.</source>
        <translation>Sein Batterie-RAM wird zuerst in %1 gesichert.</translation>
    </message>
    <message>
        <source>No backup of its battery RAM is made first.</source>
        <translation>Von seinem Batterie-RAM wird vorher keine Sicherung gemacht.</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Fill</source>
        <translation>&amp;Füllen</translation>
    </message>
    <message>
        <source>&amp;Program</source>
        <translation>&amp;Programmieren</translation>
    </message>
    <message>
        <source>&amp;Erase</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Stop the program the way Ctrl+C would: it finishes safely (Esc)</source>
        <translation>Das Programm so anhalten, wie Strg+C es täte: es endet sicher (Esc)</translation>
    </message>
    <message>
        <source>Program te&amp;xt</source>
        <translation>Programmte&amp;xt</translation>
    </message>
    <message>
        <source>Page vie&amp;w</source>
        <translation>Seitenans&amp;icht</translation>
    </message>
    <message>
        <source>Camera &amp;album</source>
        <translation>&amp;Kamera-Album</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Interface and header</source>
        <translation>&amp;Schnittstelle und Header</translation>
    </message>
    <message>
        <source>F9</source>
        <translation>F9</translation>
    </message>
    <message>
        <source>&amp;Operations</source>
        <translation>Vorgän&amp;ge</translation>
    </message>
    <message>
        <source>A program is still running. Quit stops it the safe way, as Cancel does, and closes the window when it has ended.</source>
        <translation>Ein Programm läuft noch. Beenden hält es auf dem sicheren Weg an, wie Abbrechen, und schließt das Fenster, wenn es geendet hat.</translation>
    </message>
    <message>
        <source>%1 is a ROM image: Verify or Program take it.</source>
        <translation>%1 ist ein ROM-Abbild: Vergleichen oder Programmieren nehmen es.</translation>
    </message>
    <message>
        <source>%1 is a camera&apos;s save.</source>
        <translation>%1 ist der Spielstand einer Kamera.</translation>
    </message>
    <message>
        <source>%1 is a save: Restore save or Compare save take it.</source>
        <translation>%1 ist ein Spielstand: Spielstand wiederherstellen oder Spielstand vergleichen nehmen ihn.</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 is not there: nothing was run.</source>
        <translation>%1 ist nicht da: es wurde nichts ausgeführt.</translation>
    </message>
    <message>
        <source>%1 is not there: nothing was written.</source>
        <translation>%1 ist nicht da: es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>The cartridge&apos;s header could not be read: nothing was run.</source>
        <translation>Der Header des Moduls konnte nicht gelesen werden: es wurde nichts ausgeführt.</translation>
    </message>
    <message>
        <source>No backup can be made in %1 (%2): nothing was written.</source>
        <translation>In %1 kann keine Sicherung gemacht werden (%2): es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>vorpelt-check could not be started: no verdict on the dump.</source>
        <translation>vorpelt-check konnte nicht gestartet werden: kein Urteil über das Abbild.</translation>
    </message>
    <message>
        <source>&amp;Back up the save before a restore, fill or programming</source>
        <translation>Den Spielstand vor dem Wiederherstellen, Füllen oder Programmieren &amp;sichern</translation>
    </message>
    <message>
        <source>&amp;Programs folder</source>
        <translation>&amp;Programmordner</translation>
    </message>
    <message>
        <source>&amp;Dump databases</source>
        <translation>&amp;Abbild-Datenbanken</translation>
    </message>
    <message>
        <source>Backup &amp;folder</source>
        <translation>Sicherungs&amp;ordner</translation>
    </message>
    <message>
        <source>Read &amp;header</source>
        <translation>&amp;Header lesen</translation>
    </message>
    <message>
        <source>&amp;Save ROM...</source>
        <translation>&amp;ROM sichern ...</translation>
    </message>
    <message>
        <source>Verif&amp;y...</source>
        <translation>&amp;Vergleichen ...</translation>
    </message>
    <message>
        <source>Pa&amp;ge view...</source>
        <translation>S&amp;eitenansicht ...</translation>
    </message>
    <message>
        <source>&amp;Back up save...</source>
        <translation>Spielstand &amp;sichern ...</translation>
    </message>
    <message>
        <source>&amp;Restore save...</source>
        <translation>Spielstand &amp;wiederherstellen ...</translation>
    </message>
    <message>
        <source>Write a file into the battery RAM and compare it afterwards (-r, -f)</source>
        <translation>Eine Datei in das Batterie-RAM schreiben und danach vergleichen (-r, -f)</translation>
    </message>
    <message>
        <source>&amp;Compare save...</source>
        <translation>Spielstand verglei&amp;chen ...</translation>
    </message>
    <message>
        <source>Fi&amp;ll save...</source>
        <translation>Spielstand &amp;füllen ...</translation>
    </message>
    <message>
        <source>Save &amp;64-in-1...</source>
        <translation>&amp;64-in-1 sichern ...</translation>
    </message>
    <message>
        <source>&amp;Program...</source>
        <translation>&amp;Programmieren ...</translation>
    </message>
    <message>
        <source>&amp;Erase...</source>
        <translation>&amp;Löschen ...</translation>
    </message>
    <message>
        <source>Li&amp;ne test</source>
        <translation>Lei&amp;tungstest</translation>
    </message>
</context>
<context>
    <name>vorpelt::gui::TargetPanel</name>
    <message>
        <source>Cartridge reader on a parallel port</source>
        <translation>Modullesegerät am Parallelport</translation>
    </message>
    <message>
        <source>Cartridge reader, second wiring</source>
        <translation>Modullesegerät, zweite Verdrahtung</translation>
    </message>
    <message>
        <source>IO-48 programming card</source>
        <translation>IO-48-Programmierkarte</translation>
    </message>
    <message>
        <source>IO-56 programming card</source>
        <translation>IO-56-Programmierkarte</translation>
    </message>
    <message>
        <source>Bung GB-Xchanger</source>
        <translation>Bung GB-Xchanger</translation>
    </message>
    <message>
        <source>Demo cartridge (MBC3 with clock, 32 KB RAM)</source>
        <translation>Demo-Modul (MBC3 mit Uhr, 32 KB RAM)</translation>
    </message>
    <message>
        <source>ROM cartridge from a file</source>
        <translation>ROM-Modul aus einer Datei</translation>
    </message>
    <message>
        <source>Flash cartridge</source>
        <translation>Flash-Modul</translation>
    </message>
    <message>
        <source>Nintendo flash cartridge</source>
        <translation>Nintendo-Flash-Modul</translation>
    </message>
    <message>
        <source>64-in-1 module</source>
        <translation>64-in-1-Modul</translation>
    </message>
    <message>
        <source>Empty slot</source>
        <translation>Leerer Steckplatz</translation>
    </message>
    <message>
        <source>ROM images (*.gb *.gbc);;All files (*)</source>
        <translation>ROM-Abbilder (*.gb *.gbc);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Images (*.bin *.gb);;All files (*)</source>
        <translation>Abbilder (*.bin *.gb);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save files (*.sav);;All files (*)</source>
        <translation>Spielstände (*.sav);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>The port (1 = LPT1); on the cards 1 is the default base, 0 is 0x310</source>
        <translation>Der Port (1 = LPT1); bei den Karten ist 1 die Standardadresse, 0 ist 0x310</translation>
    </message>
    <message>
        <source>Simulated cartridge</source>
        <translation>Simuliertes Modul</translation>
    </message>
    <message>
        <source>as the header says</source>
        <translation>wie der Header sagt</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Type 1 (Sharp LH28F032SU)</source>
        <translation>Typ 1 (Sharp LH28F032SU)</translation>
    </message>
    <message>
        <source>Type 2 (Intel 28F320J5)</source>
        <translation>Typ 2 (Intel 28F320J5)</translation>
    </message>
    <message>
        <source>e.g. stuck-byte:100 erase-fail pull-after:5000</source>
        <translation>z. B. stuck-byte:100 erase-fail pull-after:5000</translation>
    </message>
    <message>
        <source>Cartridge</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>ROM file</source>
        <translation>ROM-Datei</translation>
    </message>
    <message>
        <source>Mapper</source>
        <translation>Mapper</translation>
    </message>
    <message>
        <source>Flash chip</source>
        <translation>Flash-Baustein</translation>
    </message>
    <message>
        <source>Nintendo type</source>
        <translation>Nintendo-Typ</translation>
    </message>
    <message>
        <source>Flash contents</source>
        <translation>Flash-Inhalt</translation>
    </message>
    <message>
        <source>Battery RAM file</source>
        <translation>Batterie-RAM-Datei</translation>
    </message>
    <message>
        <source>Faults</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Si&amp;mulated machine (vorpelt-sim)</source>
        <translation>Si&amp;mulierte Maschine (vorpelt-sim)</translation>
    </message>
    <message>
        <source>&amp;Interface</source>
        <translation>Sch&amp;nittstelle</translation>
    </message>
    <message>
        <source>Por&amp;t</source>
        <translation>P&amp;ort</translation>
    </message>
    <message>
        <source>No parallel port was found on this machine. Try the programs on the simulated machine meanwhile.</source>
        <translation>Auf dieser Maschine wurde kein Parallelport gefunden. Probieren Sie die Programme solange auf der simulierten Maschine aus.</translation>
    </message>
    <message>
        <source>&amp;Use the simulated machine</source>
        <translation>Simulierte Maschine n&amp;utzen</translation>
    </message>
</context>
</TS>
