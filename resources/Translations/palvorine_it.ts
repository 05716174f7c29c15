<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load selection</source>
        <translation>Carica selezione</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Carica selezione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il pulsante carica le aree selezionate salvate in un file (&lt;b&gt;.palvo&lt;/b&gt;). </translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Salva selezione</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Salva selezione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il pulsante salva le aree selezionate in un file in formato &lt;b&gt;.palvo&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Selezione rapida</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Selezione rapida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento seleziona un oggetto analizzando i colori dei pixel vicini. Dipingi con questo pennello sull'immagine: la selezione si espande, trova i bordi e riempie le aree.   </translation>
    </message>
    <message>
        <source>TIP_SelectEraser</source>
        <translation>Gomma</translation>
    </message>
    <message>
        <source>HELP_SelectEraser</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Gomma&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento permette di modificare o rimuovere una selezione. Il tasto di scelta rapida è &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pennello storia</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pennello storia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Questo strumento riporta l'area al suo stato originale.</translation>
    </message>
    <message>
        <source>WorkTextureTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Trama&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Usa la scheda &lt;b&gt;Trama&lt;/b&gt; per applicare una nuova trama all'oggetto. Per scegliere una trama, fai doppio clic con il tasto sinistro del mouse sul riquadro con il motivo. Si aprirà la &lt;b&gt;Libreria trame&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Trama</translation>
    </message>
    <message>
        <source>WorkColorTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Colore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Usa la scheda &lt;b&gt;Colore&lt;/b&gt; se vuoi solo cambiare il colore dell'oggetto. Scegli un colore e premi il pulsante Esegui.</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angolo</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scala</translation>
    </message>
    <message>
        <source>viewGridTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tavolozza colori&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Per scegliere un colore dalla tavolozza, fai clic con il tasto sinistro su un colore qualsiasi. Puoi anche prendere un colore dall'immagine originale: fai clic con il tasto sinistro su un punto dell'immagine originale tenendo premuto il tasto Ctrl (o Comando su Mac).&lt;br&gt;Il colore selezionato viene mostrato nel riquadro colore a destra. </translation>
    </message>
    <message>
        <source>frendlyColorTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Colori personalizzati&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Qui puoi salvare i tuoi colori preferiti. Per salvare un colore, trascinalo dal riquadro colore su una cella qualsiasi della tavolozza (anche se la cella è già occupata).&lt;br&gt;Per scegliere un colore dalla mini-tavolozza, fai clic su di esso con il tasto sinistro del mouse. Per rimuovere un colore, fai clic con il tasto destro.   </translation>
    </message>
    <message>
        <source>MonoColorBoxTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Colore selezionato&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il riquadro mostra il colore selezionato. Premi il pulsante Esegui (nel menu in alto) per applicare il nuovo colore all'area selezionata.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosità</translation>
    </message>
    <message>
        <source>Deepness</source>
        <translation>Profondità</translation>
    </message>
    <message>
        <source>Warping</source>
        <translation>Deformazione</translation>
    </message>
    <message>
        <source>ButtonAllResetTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Ripristina impostazioni predefinite&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il pulsante ripristina i valori predefiniti dei parametri.</translation>
    </message>
    <message>
        <source>Reset to Default Settings</source>
        <translation>Ripristina impostazioni predefinite</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Strumento gomma</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Apri...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Salva...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>S&amp;tampa...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Esegui</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Guida</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Guida...</translation>
    </message>
    <message>
        <source>NURVO web-site</source>
        <translation>Sito web NURVO</translation>
    </message>
    <message>
        <source>About NURVO</source>
        <translation>Informazioni su NURVO</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferenze...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Vai alla pagina iniziale di %1</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>Archivio</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;NURVO Palvorine permette di cambiare la superficie di un oggetto in modo realistico. Il programma applica una trama mantenendo il volume dell'oggetto e seguendone pieghe e grinze. Il nuovo motivo appare del tutto naturale e ti fa vedere le cose in modo diverso. &lt;br&gt;Puoi applicare nuove trame all'area selezionata (scheda &lt;b&gt;Trama&lt;/b&gt;) o cambiarne il colore (scheda &lt;b&gt;Colore&lt;/b&gt;). </translation>
    </message>
    <message>
        <source>textureAngleParamTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Angolo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Questo parametro imposta l'angolo di rotazione della trama. Un valore negativo ruota la trama in senso antiorario, uno positivo in senso orario. </translation>
    </message>
    <message>
        <source>textureScaleParamTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Scala&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il parametro imposta la scala del motivo. Per impostazione predefinita la scala è 100%. Riducendo il valore, il motivo sulla trama diventa più piccolo; aumentandolo, il motivo occupa più spazio sulla trama.</translation>
    </message>
    <message>
        <source>MasterColorBoxTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Cambia colore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il parametro permette di cambiare il colore della trama scelta. &lt;br&gt;Quando la casella è selezionata, puoi fare clic sul campione e scegliere un nuovo colore per la trama. </translation>
    </message>
    <message>
        <source>MasterColorButtonTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Cambia colore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Per cambiare il colore della trama scelta, seleziona la casella accanto al campione di colore, poi fai clic sul campione e scegli un colore. </translation>
    </message>
    <message>
        <source>textureImageTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Scegli trama&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fai doppio clic con il tasto sinistro del mouse sul riquadro con la trama per aprire la &lt;b&gt;Libreria trame&lt;/b&gt;. Scegli un gruppo dall'albero dei gruppi e seleziona la trama che preferisci con un doppio clic del tasto sinistro. &lt;br&gt;Puoi anche creare una trama personalizzata. </translation>
    </message>
    <message>
        <source>lightShadeTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Sorgente luminosa&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Usa l'indicatore sulla sfera per impostare la probabile posizione della sorgente luminosa al momento dello scatto. La posizione della sorgente luminosa influisce sul modo in cui la trama avvolge l'oggetto. </translation>
    </message>
    <message>
        <source>textureBrightTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Luminosità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Questo parametro permette di schiarire o scurire l'area selezionata. Il valore predefinito è 100. Più alto è il valore, più luminosa è l'immagine. </translation>
    </message>
    <message>
        <source>miscBalanceTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Profondità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il parametro influisce sulla quantità di luci e ombre nell'immagine. A 0, ombre, pieghe e sfumature vengono ignorate e l'oggetto appare piatto. Più alto è il valore, più marcate sono le luci e le ombre e più profonda appare l'immagine. Tuttavia, se il valore è troppo alto, alcune parti possono risultare sovraesposte o sottoesposte. </translation>
    </message>
    <message>
        <source>miscPowerCurveTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Deformazione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il parametro imposta il livello di deformazione della trama. A 0 la trama non viene deformata affatto; più alto è il valore, più la trama risulta deformata.  </translation>
    </message>
    <message>
        <source>ViewImageTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;NURVO Palvorine permette di cambiare la superficie di un oggetto. &lt;br&gt;Puoi applicare nuove trame all'area selezionata (scheda &lt;b&gt;Trama&lt;/b&gt;) o cambiare il colore di quest'area (scheda &lt;b&gt;Colore&lt;/b&gt;). &lt;br&gt;Seleziona un oggetto con uno qualsiasi degli strumenti di selezione.   </translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigatore</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Impostazioni strumento</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Errore nell'apertura della libreria trame</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Selezione</translation>
    </message>
    <message>
        <source>No selection for save.</source>
        <translation>Nessuna selezione da salvare.</translation>
    </message>
    <message>
        <source>Invalid type of map data.</source>
        <translation>Tipo di dati della mappa non valido.</translation>
    </message>
    <message>
        <source>Write error of file:
 %1</source>
        <translation>Errore di scrittura del file:
 %1</translation>
    </message>
    <message>
        <source>Read error of file:
 %1</source>
        <translation>Errore di lettura del file:
 %1</translation>
    </message>
    <message>
        <source>The file is not a gray image:
 %1</source>
        <translation>Il file non è un'immagine in scala di grigi:
 %1</translation>
    </message>
    <message>
        <source>The file no longer exists.</source>
        <translation>Il file non esiste più.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Rectangle Selection</source>
        <translation>Selezione rettangolare</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Selezione ellittica</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Selezione a mano libera</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Selezione poligonale</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Strumento mano</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Strumento zoom</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_RectangleSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Selezione rettangolare&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Trascina sull'immagine per selezionare un'area rettangolare. Tieni premuto il tasto sinistro del mouse sul pulsante di selezione per scegliere un'altra forma. Il tasto di scelta rapida &lt;b&gt;V&lt;/b&gt; passa alla forma di selezione successiva.</translation>
    </message>
    <message>
        <source>HINT_EllipseSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Selezione ellittica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Trascina sull'immagine per selezionare un'area ellittica. Tieni premuto il tasto sinistro del mouse sul pulsante di selezione per scegliere un'altra forma. Il tasto di scelta rapida &lt;b&gt;V&lt;/b&gt; passa alla forma di selezione successiva.</translation>
    </message>
    <message>
        <source>HINT_FreelinesSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Selezione a mano libera&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Disegna a mano libera il contorno dell'area tenendo premuto il tasto sinistro del mouse. Il tasto di scelta rapida &lt;b&gt;V&lt;/b&gt; passa alla forma di selezione successiva.</translation>
    </message>
    <message>
        <source>HINT_PolylinesSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Selezione poligonale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fai clic punto per punto per delimitare l'area con linee rette. Il tasto di scelta rapida &lt;b&gt;V&lt;/b&gt; passa alla forma di selezione successiva.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Strumento mano&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Trascina l'immagine per vedere le parti fuori dalla vista. Un doppio clic sul pulsante adatta l'immagine alla finestra. Il tasto di scelta rapida è &lt;b&gt;H&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Strumento zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fai clic sull'immagine per ingrandire, oppure tieni premuto &lt;b&gt;Alt&lt;/b&gt; e fai clic per ridurre. Trascina una cornice per adattare quella parte dell'immagine alla finestra. Un doppio clic sul pulsante mostra l'immagine al 100%. Il tasto di scelta rapida è &lt;b&gt;Z&lt;/b&gt;.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Esegui</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Apri immagine</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Salva immagine</translation>
    </message>
    <message>
        <source>Print Image</source>
        <translation>Stampa immagine</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Selezione rapida</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Strumento di selezione successivo</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Strumento gomma</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Deseleziona</translation>
    </message>
    <message>
        <source>All select</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Inverti selezione</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pennello storia</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Strumento mano</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Strumento zoom</translation>
    </message>
</context>
<context>
    <name>TPalvorineActionSet</name>
    <message>
        <source>Version</source>
        <translation>Versione</translation>
    </message>
    <message>
        <source>No web browser could be started to show %1.</source>
        <translation>Non è stato possibile avviare un browser web per mostrare %1.</translation>
    </message>
</context>
<context>
    <name>FileLoadThread</name>
    <message>
        <source>Unable to create document</source>
        <translation>Impossibile creare il documento</translation>
    </message>
    <message>
        <source>Unable to make Lab data</source>
        <translation>Impossibile creare i dati Lab</translation>
    </message>
    <message>
        <source>Error file loading</source>
        <translation>Errore durante il caricamento del file</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Original</source>
        <translation>Originale</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Elaborazione</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Warning</source>
        <translation>Attenzione</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Interrompere l'elaborazione dell'immagine?</translation>
    </message>
</context>
<context>
    <name>Tessavane</name>
    <message>
        <source>Select mask is not presented...</source>
        <translation>Maschera di selezione assente...</translation>
    </message>
    <message>
        <source>Select one layer to cover...</source>
        <translation>Selezionare un livello da rivestire...</translation>
    </message>
    <message>
        <source>The layer does not match the source image...</source>
        <translation>Il livello non corrisponde all'immagine sorgente...</translation>
    </message>
    <message>
        <source>Source image is not loaded...</source>
        <translation>Immagine sorgente non caricata...</translation>
    </message>
    <message>
        <source>Texture image is not selected...</source>
        <translation>Nessuna immagine di texture selezionata...</translation>
    </message>
    <message>
        <source>Not enough memory to cover the selection...</source>
        <translation>Memoria insufficiente per rivestire la selezione...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Scala interfaccia</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Tema interfaccia</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Scala iniziale immagine</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Adatta alla vista</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Selection Mode</source>
        <translation>Area selezionata</translation>
    </message>
    <message>
        <source>&quot;Marching ants&quot;</source>
        <translation>&quot;Formiche in marcia&quot;</translation>
    </message>
    <message>
        <source>Filled with color</source>
        <translation>Riempita di colore</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Pannello suggerimenti</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Sotto il pannello impostazioni</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Sotto la finestra immagine</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Nascondi</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>File recenti</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Usa la finestra file del sistema</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Blocca il pannello di controllo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>New selection</source>
        <translation>Nuova</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <translation>Sottrai</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <translation>Interseca</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_New</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nuova&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quando si crea una nuova selezione, la selezione precedente scompare.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Include</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aggiungi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'area selezionata viene ampliata aggiungendo nuovi frammenti.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Exclude</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sottrai&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Questa modalità consente di rimuovere una parte della selezione.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Intersect</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Interseca&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Questa modalità consente di mantenere solo l'area di intersezione delle selezioni.</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Sfumatura</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfumatura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Questo parametro consente di sfumare i bordi della selezione.</translation>
    </message>
    <message>
        <source>Antialias</source>
        <translation>Anti-alias</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anti-alias&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Questa casella consente di smussare i bordi seghettati della selezione. Attivare l'opzione &lt;i&gt;prima&lt;/i&gt; di creare una selezione!</translation>
    </message>
    <message>
        <source>From center</source>
        <translation>Dal centro</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dal centro&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Questa casella consente di creare una selezione (un rettangolo o un'ellisse) usando come centro il punto iniziale, dove si trova il cursore. Altrimenti le selezioni vengono create da un angolo.</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stile</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stile&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;È possibile specificare una dimensione della selezione (con &lt;strong&gt;Dimensione fissa&lt;/strong&gt; e &lt;strong&gt;Proporzioni fisse&lt;/strong&gt;).</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <translation>Proporzioni fisse</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <translation>Dimensione fissa</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Larghezza</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Larghezza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Immettere la larghezza della selezione.</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altezza</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Altezza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Immettere l'altezza della selezione.</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Intensità, %</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il grado di ripristino dello stato originale. Con valori bassi il ripristino è minore e la fusione con l'effetto maggiore; al 100% l'immagine originale viene ripristinata più completamente.</translation>
    </message>
    <message>
        <source>Select a single raster layer to restore.</source>
        <translation>Selezionare un solo livello raster da ripristinare.</translation>
    </message>
    <message>
        <source>There is no original image to restore from.</source>
        <translation>Non c'è un'immagine originale da cui ripristinare.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>Dati del livello vuoti non ammessi</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Image size must be not less 50x50 px.</source>
        <translation>La dimensione dell'immagine deve essere di almeno 50x50 px.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Replace</source>
        <translation>Nuova</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Sottrai</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolleranza</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Durezza</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation> Predefinito</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dimensione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Imposta il diametro del pennello in pixel.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Durezza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Imposta la nitidezza del bordo del pennello. Con valori bassi il bordo è più morbido.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Predefinito&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fare clic sul pulsante per ripristinare le impostazioni predefinite.</translation>
    </message>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modifica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scegliere un comando: cosa fare con la selezione.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nuova&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;In questa modalità viene creata una nuova selezione. Le aree già selezionate dell'immagine vengono deselezionate.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aggiungi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'area selezionata viene ampliata aggiungendo nuovi frammenti.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sottrai&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Questa modalità consente di rimuovere una parte della selezione.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolleranza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aumentando il valore di questo parametro, nell'area selezionata vengono inclusi più colori. Se è impostato su 0, il pennello seleziona solo le aree in cui viene applicato.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Libreria di texture</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Libreria</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Torna al pannello dei parametri</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Carica texture personale</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>Animals</source>
        <translation>Animali</translation>
    </message>
    <message>
        <source>Fabric</source>
        <translation>Tessuto</translation>
    </message>
    <message>
        <source>Metal</source>
        <translation>Metallo</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Carta</translation>
    </message>
    <message>
        <source>Pebbles</source>
        <translation>Ciottoli</translation>
    </message>
    <message>
        <source>Stone</source>
        <translation>Pietra</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>Legno</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>You are not allowed to open this file.</source>
        <translation>Non è consentito aprire questo file.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>Il file è di sola lettura.</translation>
    </message>
    <message>
        <source>The folder cannot be written to.</source>
        <translation>Impossibile scrivere nella cartella.</translation>
    </message>
    <message>
        <source>The folder cannot be written to: the disk is read-only.</source>
        <translation>Impossibile scrivere nella cartella: il disco è di sola lettura.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Il file non esiste.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>La cartella non esiste.</translation>
    </message>
    <message>
        <source>This is a folder, not a file.</source>
        <translation>Questa è una cartella, non un file.</translation>
    </message>
    <message>
        <source>There is no room left on the disk.</source>
        <translation>Non c’è più spazio sul disco.</translation>
    </message>
    <message>
        <source>The disk could not be read.</source>
        <translation>Non è stato possibile leggere il disco.</translation>
    </message>
    <message>
        <source>The disk could not be written to.</source>
        <translation>Non è stato possibile scrivere sul disco.</translation>
    </message>
    <message>
        <source>The file name is too long.</source>
        <translation>Il nome del file è troppo lungo.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Il file è vuoto.</translation>
    </message>
    <message>
        <source>The file is not a picture in a format this program can open.</source>
        <translation>Il file non è un’immagine in un formato che questo programma può aprire.</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>Il file è danneggiato.</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>Non è stato possibile scrivere il file.</translation>
    </message>
</context>
</TS>
