<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load selection</source>
        <translation>Auswahl laden</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Auswahl laden&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Schaltfläche lädt ausgewählte Bereiche, die in einer Datei (&lt;b&gt;.palvo&lt;/b&gt;) gespeichert wurden. </translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Auswahl speichern</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Auswahl speichern&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Schaltfläche speichert ausgewählte Bereiche in einer Datei im Format &lt;b&gt;.palvo&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Schnellauswahl</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Schnellauswahl&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug wählt ein Objekt aus, indem es die Farben benachbarter Pixel analysiert. Malen Sie mit diesem Pinsel über das Bild: Die Auswahl wächst, erkennt Kanten und füllt Flächen.   </translation>
    </message>
    <message>
        <source>TIP_SelectEraser</source>
        <translation>Radiergummi</translation>
    </message>
    <message>
        <source>HELP_SelectEraser</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radiergummi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit diesem Werkzeug bearbeiten oder entfernen Sie eine Auswahl. Das Tastenkürzel ist &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Protokollpinsel</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Protokollpinsel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dieses Werkzeug stellt den ursprünglichen Zustand des Bereichs wieder her.</translation>
    </message>
    <message>
        <source>WorkTextureTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Textur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verwenden Sie die Registerkarte &lt;b&gt;Textur&lt;/b&gt;, wenn Sie dem Objekt eine neue Textur zuweisen möchten. Um eine Textur auszuwählen, doppelklicken Sie mit der linken Maustaste auf das Feld mit dem Muster. Die &lt;b&gt;Texturbibliothek&lt;/b&gt; wird geöffnet.</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Textur</translation>
    </message>
    <message>
        <source>WorkColorTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verwenden Sie die Registerkarte &lt;b&gt;Farbe&lt;/b&gt;, wenn Sie nur die Farbe des Objekts ändern möchten. Wählen Sie eine Farbe aus und klicken Sie auf die Schaltfläche „Ausführen“.</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Maßstab</translation>
    </message>
    <message>
        <source>viewGridTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbpalette&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Um eine Farbe aus der Farbpalette auszuwählen, klicken Sie mit der linken Maustaste auf eine beliebige Farbe der Palette. Sie können auch eine Farbe aus dem Originalbild übernehmen: Klicken Sie bei gedrückter Strg-Taste (auf dem Mac: Befehlstaste) mit der linken Maustaste auf einen beliebigen Punkt des Originalbilds.&lt;br&gt;Die ausgewählte Farbe wird im Farbfeld rechts angezeigt. </translation>
    </message>
    <message>
        <source>frendlyColorTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eigene Farben&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Hier können Sie Ihre Lieblingsfarben speichern. Um eine Farbe zu speichern, ziehen Sie sie aus dem Farbfeld auf eine beliebige Zelle der Palette (auch wenn die Zelle bereits belegt ist).&lt;br&gt;Um eine Farbe aus der Minipalette auszuwählen, klicken Sie mit der linken Maustaste darauf. Um eine Farbe zu entfernen, klicken Sie mit der rechten Maustaste darauf.   </translation>
    </message>
    <message>
        <source>MonoColorBoxTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ausgewählte Farbe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Farbfeld zeigt die ausgewählte Farbe. Klicken Sie auf die Schaltfläche „Ausführen“ (im oberen Menü), um die neue Farbe auf den ausgewählten Bereich anzuwenden.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Deepness</source>
        <translation>Tiefe</translation>
    </message>
    <message>
        <source>Warping</source>
        <translation>Verzerrung</translation>
    </message>
    <message>
        <source>ButtonAllResetTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Auf Standard zurücksetzen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Schaltfläche stellt die Standardwerte der Parameter wieder her.</translation>
    </message>
    <message>
        <source>Reset to Default Settings</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Radiergummi wählen</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Öffnen...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Ausführen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Hilfe...</translation>
    </message>
    <message>
        <source>NURVO web-site</source>
        <translation>NURVO-Website</translation>
    </message>
    <message>
        <source>About NURVO</source>
        <translation>Über NURVO</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Zur Startseite von %1</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit NURVO Palvorine verändern Sie die Oberfläche eines Objekts realistisch. Das Programm legt eine Textur auf und erhält dabei das Volumen des Objekts, indem es seinen Falten und Knicken folgt. Das neue Muster wirkt völlig natürlich und lässt die Dinge in neuem Licht erscheinen. &lt;br&gt;Sie können dem ausgewählten Bereich neue Texturen zuweisen (Registerkarte &lt;b&gt;Textur&lt;/b&gt;) oder ihn umfärben (Registerkarte &lt;b&gt;Farbe&lt;/b&gt;). </translation>
    </message>
    <message>
        <source>textureAngleParamTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Winkel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dieser Parameter legt den Drehwinkel der Textur fest. Ein negativer Wert dreht die Textur gegen den Uhrzeigersinn, ein positiver im Uhrzeigersinn. </translation>
    </message>
    <message>
        <source>textureScaleParamTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Maßstab&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der Parameter legt den Maßstab des Musters fest. Standardmäßig beträgt der Maßstab 100 %. Wenn Sie den Wert verringern, wird das Muster auf der Textur kleiner; wenn Sie ihn erhöhen, nimmt das Muster mehr Platz auf der Textur ein.</translation>
    </message>
    <message>
        <source>MasterColorBoxTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbe ändern&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit diesem Parameter ändern Sie die Farbe der ausgewählten Textur. &lt;br&gt;Wenn das Kontrollkästchen aktiviert ist, können Sie auf das Farbfeld klicken und eine neue Farbe für die Textur auswählen. </translation>
    </message>
    <message>
        <source>MasterColorButtonTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbe ändern&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Um die Farbe der ausgewählten Textur zu ändern, aktivieren Sie das Kontrollkästchen neben dem Farbfeld, klicken Sie dann auf das Farbfeld und wählen Sie eine Farbe aus. </translation>
    </message>
    <message>
        <source>textureImageTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Textur auswählen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Doppelklicken Sie mit der linken Maustaste auf das Quadrat mit der Textur, um die &lt;b&gt;Texturbibliothek&lt;/b&gt; zu öffnen. Wählen Sie im Gruppenbaum eine Gruppe aus und wählen Sie die gewünschte Textur per Doppelklick mit der linken Maustaste. &lt;br&gt;Sie können auch eigene Texturen erstellen. </translation>
    </message>
    <message>
        <source>lightShadeTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lichtquelle&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Legen Sie mit der Markierung auf der Kugel fest, wo sich die Lichtquelle bei der Aufnahme wahrscheinlich befand. Die Position der Lichtquelle beeinflusst, wie sich die Textur um das Objekt legt. </translation>
    </message>
    <message>
        <source>textureBrightTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Helligkeit&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit diesem Parameter hellen Sie den ausgewählten Bereich auf oder dunkeln ihn ab. Der Standardwert ist 100. Je höher der Wert, desto heller das Bild. </translation>
    </message>
    <message>
        <source>miscBalanceTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tiefe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der Parameter bestimmt den Anteil von Licht und Schatten im Bild. Bei 0 werden Schatten, Falten und Verläufe ignoriert, sodass das Objekt flach wirkt. Je höher der Wert, desto ausgeprägter sind Lichter und Schatten und desto tiefer wirkt das Bild. Bei zu hohen Werten können einzelne Bereiche jedoch über- oder unterbelichtet werden. </translation>
    </message>
    <message>
        <source>miscPowerCurveTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Verzerrung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der Parameter legt die Stärke der Texturverzerrung fest. Bei 0 wird die Textur gar nicht verzerrt; je höher der Wert, desto stärker wird die Textur verformt.  </translation>
    </message>
    <message>
        <source>ViewImageTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit NURVO Palvorine verändern Sie die Oberfläche eines Objekts. &lt;br&gt;Sie können dem ausgewählten Bereich neue Texturen zuweisen (Registerkarte &lt;b&gt;Textur&lt;/b&gt;) oder ihn umfärben (Registerkarte &lt;b&gt;Farbe&lt;/b&gt;). &lt;br&gt;Wählen Sie ein Objekt mit einem beliebigen Auswahlwerkzeug aus.   </translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Werkzeugeinstellungen</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Die Texturbibliothek konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>No selection for save.</source>
        <translation>Keine Auswahl zum Speichern vorhanden.</translation>
    </message>
    <message>
        <source>Invalid type of map data.</source>
        <translation>Ungültiger Datentyp der Auswahlmaske.</translation>
    </message>
    <message>
        <source>Write error of file:
 %1</source>
        <translation>Fehler beim Schreiben der Datei:
 %1</translation>
    </message>
    <message>
        <source>Read error of file:
 %1</source>
        <translation>Fehler beim Lesen der Datei:
 %1</translation>
    </message>
    <message>
        <source>The file is not a gray image:
 %1</source>
        <translation>Die Datei ist kein Graustufenbild:
 %1</translation>
    </message>
    <message>
        <source>The file no longer exists.</source>
        <translation>Die Datei existiert nicht mehr.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Rectangle Selection</source>
        <translation>Rechteckige Auswahl</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Elliptische Auswahl</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Freihandauswahl</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Polygonauswahl</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Hand-Werkzeug</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom-Werkzeug</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_RectangleSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rechteckige Auswahl&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ziehen Sie über das Bild, um einen rechteckigen Bereich auszuwählen. Halten Sie die linke Maustaste auf der Auswahlschaltfläche gedrückt, um eine andere Form zu wählen. Das Tastenkürzel &lt;b&gt;V&lt;/b&gt; wechselt zur nächsten Auswahlform.</translation>
    </message>
    <message>
        <source>HINT_EllipseSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Elliptische Auswahl&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ziehen Sie über das Bild, um einen elliptischen Bereich auszuwählen. Halten Sie die linke Maustaste auf der Auswahlschaltfläche gedrückt, um eine andere Form zu wählen. Das Tastenkürzel &lt;b&gt;V&lt;/b&gt; wechselt zur nächsten Auswahlform.</translation>
    </message>
    <message>
        <source>HINT_FreelinesSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Freihandauswahl&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeichnen Sie den Umriss des Bereichs bei gedrückter linker Maustaste freihändig. Das Tastenkürzel &lt;b&gt;V&lt;/b&gt; wechselt zur nächsten Auswahlform.</translation>
    </message>
    <message>
        <source>HINT_PolylinesSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Polygonauswahl&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Klicken Sie Punkt für Punkt, um den Bereich mit geraden Linien zu umranden. Das Tastenkürzel &lt;b&gt;V&lt;/b&gt; wechselt zur nächsten Auswahlform.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hand-Werkzeug&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ziehen Sie das Bild, um nicht sichtbare Teile anzuzeigen. Ein Doppelklick auf die Schaltfläche passt das Bild in das Fenster ein. Das Tastenkürzel ist &lt;b&gt;H&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zoom-Werkzeug&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Klicken Sie auf das Bild, um es zu vergrößern, oder klicken Sie bei gedrückter &lt;b&gt;Alt&lt;/b&gt;-Taste, um es zu verkleinern. Ziehen Sie einen Rahmen auf, um diesen Bildteil in das Fenster einzupassen. Ein Doppelklick auf die Schaltfläche zeigt das Bild in 100 % an. Das Tastenkürzel ist &lt;b&gt;Z&lt;/b&gt;.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über das Programm</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Print Image</source>
        <translation>Bild drucken</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Schnellauswahl</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Nächstes Auswahlwerkzeug</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Radiergummi wählen</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>All select</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Auswahl umkehren</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Protokollpinsel</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Hand-Werkzeug</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom-Werkzeug</translation>
    </message>
</context>
<context>
    <name>TPalvorineActionSet</name>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>No web browser could be started to show %1.</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um %1 anzuzeigen.</translation>
    </message>
</context>
<context>
    <name>FileLoadThread</name>
    <message>
        <source>Unable to create document</source>
        <translation>Das Dokument kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Unable to make Lab data</source>
        <translation>Die Lab-Daten können nicht erzeugt werden</translation>
    </message>
    <message>
        <source>Error file loading</source>
        <translation>Fehler beim Laden der Datei</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Original</source>
        <translation>Originalbild</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Bearbeitung</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Bildbearbeitung abbrechen?</translation>
    </message>
</context>
<context>
    <name>Tessavane</name>
    <message>
        <source>Select mask is not presented...</source>
        <translation>Keine Auswahl vorhanden...</translation>
    </message>
    <message>
        <source>Select one layer to cover...</source>
        <translation>Wählen Sie eine Ebene zum Überziehen aus...</translation>
    </message>
    <message>
        <source>The layer does not match the source image...</source>
        <translation>Die Ebene passt nicht zum Quellbild...</translation>
    </message>
    <message>
        <source>Source image is not loaded...</source>
        <translation>Kein Quellbild geladen...</translation>
    </message>
    <message>
        <source>Texture image is not selected...</source>
        <translation>Kein Texturbild ausgewählt...</translation>
    </message>
    <message>
        <source>Not enough memory to cover the selection...</source>
        <translation>Nicht genügend Arbeitsspeicher, um die Auswahl zu überziehen...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Oberflächenskalierung</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Oberflächendesign</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Anfangsmaßstab</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Selection Mode</source>
        <translation>Auswahlbereich</translation>
    </message>
    <message>
        <source>"Marching ants"</source>
        <translation>„Laufende Ameisen“</translation>
    </message>
    <message>
        <source>Filled with color</source>
        <translation>Farbig gefüllt</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Hinweisfeld</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Unter dem Einstellungsbereich</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Unter dem Bildfenster</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Zuletzt verwendete Dateien</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Dateidialog des Systems verwenden</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bedienfeld fixieren</translation>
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
        <source>Default</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>New selection</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <translation>Subtrahieren</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <translation>Schnittmenge</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_New</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Neu&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Beim Erstellen einer neuen Auswahl wird die vorherige Auswahl aufgehoben.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Include</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hinzufügen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der ausgewählte Bereich wird um neue Teile erweitert.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Exclude</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Subtrahieren&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;In diesem Modus entfernen Sie einen Teil der Auswahl.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Intersect</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Schnittmenge&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;In diesem Modus bleibt nur der Bereich erhalten, in dem sich die Auswahlen überschneiden.</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Weiche Kante</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Weiche Kante&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit diesem Parameter werden die Ränder der Auswahl weichgezeichnet.</translation>
    </message>
    <message>
        <source>Antialias</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Glätten&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit diesem Kontrollkästchen werden die gezackten Ränder der Auswahl geglättet. Aktivieren Sie diese Option &lt;i&gt;vor&lt;/i&gt; dem Erstellen einer Auswahl!</translation>
    </message>
    <message>
        <source>From center</source>
        <translation>Vom Mittelpunkt aus</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vom Mittelpunkt aus&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit diesem Kontrollkästchen erstellen Sie eine Auswahl (Rechteck oder Ellipse) mit dem Startpunkt unter dem Zeiger als Mittelpunkt. Andernfalls wird die Auswahl von einer Ecke aus aufgezogen.</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stil&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sie können eine Größe der Auswahl festlegen (bei &lt;strong&gt;Feste Größe&lt;/strong&gt; und &lt;strong&gt;Festes Seitenverhältnis&lt;/strong&gt;).</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <translation>Festes Seitenverhältnis</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <translation>Feste Größe</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Breite&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Geben Sie die Breite der Auswahl ein.</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Höhe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Geben Sie die Höhe der Auswahl ein.</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Stärke, %</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stärke&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der Grad der Wiederherstellung des Originalzustands. Bei niedrigen Werten wird weniger wiederhergestellt und stärker mit dem Effekt gemischt; bei 100 % wird das Originalbild vollständiger wiederhergestellt.</translation>
    </message>
    <message>
        <source>Select a single raster layer to restore.</source>
        <translation>Wählen Sie eine einzelne Rasterebene zum Wiederherstellen aus.</translation>
    </message>
    <message>
        <source>There is no original image to restore from.</source>
        <translation>Es gibt kein Originalbild, aus dem wiederhergestellt werden kann.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>Leere Ebenendaten sind unzulässig</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Image size must be not less 50x50 px.</source>
        <translation>Die Bildgröße muss mindestens 50x50 px betragen.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Replace</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtrahieren</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Toleranz</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Härte</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation> Standard</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Größe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Legt den Durchmesser des Pinsels in Pixeln fest.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Härte&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Legt fest, wie scharf der Rand des Pinsels ist. Bei niedrigen Werten ist der Rand weicher.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Standard&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Klicken Sie auf die Schaltfläche, um die Standardeinstellungen wiederherzustellen.</translation>
    </message>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bearbeiten&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wählen Sie einen Befehl: was mit der Auswahl geschehen soll.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Neu&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;In diesem Modus wird eine neue Auswahl erstellt. Bereits ausgewählte Bereiche des Bildes werden aufgehoben.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hinzufügen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der ausgewählte Bereich wird um neue Teile erweitert.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Subtrahieren&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;In diesem Modus entfernen Sie einen Teil der Auswahl.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Toleranz&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Je höher der Wert dieses Parameters, desto mehr Farben werden in den ausgewählten Bereich aufgenommen. Bei 0 wählt der Pinsel nur die Bereiche aus, über die er geführt wird.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Texturbibliothek</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Zurück zu den Parametern</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Eigene Textur laden</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>Animals</source>
        <translation>Tiere</translation>
    </message>
    <message>
        <source>Fabric</source>
        <translation>Stoff</translation>
    </message>
    <message>
        <source>Metal</source>
        <translation>Metall</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>Pebbles</source>
        <translation>Kiesel</translation>
    </message>
    <message>
        <source>Stone</source>
        <translation>Stein</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>Holz</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>You are not allowed to open this file.</source>
        <translation>Sie dürfen diese Datei nicht öffnen.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>Die Datei ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The folder cannot be written to.</source>
        <translation>In diesen Ordner kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The folder cannot be written to: the disk is read-only.</source>
        <translation>In diesen Ordner kann nicht geschrieben werden: Das Laufwerk ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Der Ordner existiert nicht.</translation>
    </message>
    <message>
        <source>This is a folder, not a file.</source>
        <translation>Dies ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>There is no room left on the disk.</source>
        <translation>Auf dem Laufwerk ist kein Platz mehr.</translation>
    </message>
    <message>
        <source>The disk could not be read.</source>
        <translation>Das Laufwerk konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The disk could not be written to.</source>
        <translation>Auf das Laufwerk konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The file name is too long.</source>
        <translation>Der Dateiname ist zu lang.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source>The file is not a picture in a format this program can open.</source>
        <translation>Die Datei ist kein Bild in einem Format, das dieses Programm öffnen kann.</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>Die Datei ist beschädigt.</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>Die Datei konnte nicht geschrieben werden.</translation>
    </message>
</context>
</TS>
