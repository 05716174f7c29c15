<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load selection</source>
        <translation>Load Selection</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Load Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The button loads selected areas that have been saved to a file (&lt;b&gt;.palvo&lt;/b&gt;). </translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Save Selection</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Save Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The button  saves selected areas to a file in the &lt;b&gt;.palvo&lt;/b&gt; format.</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Quick Selection</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Quick Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool  selects an object by analyzing colors of neighboring pixels. Draw with this brush over the image, and the selection expands, finding edges and filling areas.   </translation>
    </message>
    <message>
        <source>TIP_SelectEraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>HELP_SelectEraser</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Eraser&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool lets you edit/remove a selection. The hotkey is &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>History Brush</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;History Brush&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;This tool restores the area to its original state.</translation>
    </message>
    <message>
        <source>WorkTextureTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Texture&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Use  the &lt;b&gt;Texture&lt;/b&gt; tab if you want to apply a new texture to the object. To select a texture, double-click with the left mouse button on the box with a pattern. The &lt;b&gt;Texture Library&lt;/b&gt; will open.</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Texture</translation>
    </message>
    <message>
        <source>WorkColorTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Use the &lt;b&gt;Color&lt;/b&gt; tab, if all you want is to change the color of the object. Select a color and press the button Run.</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>viewGridTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Colors Palette&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;To select a color from the Colors Palette just left-click on any color of the palette. Besides, you can choose a color from the original image: just left-click on any point of the original image keeping the Ctrl key pressed (or Command on Mac).&lt;br&gt;The selected color will be shown in the color rectangular on the right. </translation>
    </message>
    <message>
        <source>frendlyColorTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Custom Colors&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Here you can save your favourite colors. To save a color, just drag this color from the color rectangular on any cell of the palette (even if the cell is not free).&lt;br&gt;To select a color from the mini-palette, just left-click it with the mouse. To remove a color, right-click it.   </translation>
    </message>
    <message>
        <source>MonoColorBoxTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Selected Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The color box shows the selected color. Press the button Run (at the top menu) to apply the new color to the selected area.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Deepness</source>
        <translation>Deepness</translation>
    </message>
    <message>
        <source>Warping</source>
        <translation>Warping</translation>
    </message>
    <message>
        <source>ButtonAllResetTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Reset to Default Settings&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The button restores the default values of the parameters.</translation>
    </message>
    <message>
        <source>Reset to Default Settings</source>
        <translation>Reset to Default Settings</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Help...</translation>
    </message>
    <message>
        <source>NURVO web-site</source>
        <translation>NURVO web-site</translation>
    </message>
    <message>
        <source>About NURVO</source>
        <translation>About NURVO</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferences...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Go To %1 Home Page</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
</context>
</TS>
