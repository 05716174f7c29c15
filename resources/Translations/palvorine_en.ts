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
    <message>
        <source>Select Eraser</source>
        <translation>Select Eraser</translation>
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
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;NURVO Palvorine lets you change the surface of an object in a realistic manner. The program applies a texture keeping the volume of an object, following its folds and creases. The new pattern looks absolutely natural and makes you see things differently. &lt;br&gt;You can apply new textures to the selected area (the &lt;b&gt;Texture&lt;/b&gt; tab) or recolor it (&lt;b&gt;Color&lt;/b&gt; tab). </translation>
    </message>
    <message>
        <source>textureAngleParamTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Angle&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;This parameter sets the rotation angle of the texture. A negative value rotates the texture counterclockwise, a positive one - clockwise. </translation>
    </message>
    <message>
        <source>textureScaleParamTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Scale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter sets the scale of the pattern. By default the scale is 100%. If you reduce the value of the parameter, the pattern size on the texture gets smaller, if you increase the value of the parameter, the pattern takes more place on the texture.</translation>
    </message>
    <message>
        <source>MasterColorBoxTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Change Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter allows changing the color of the chosen texture. &lt;br&gt;When the check-box is activated, you can click on the plate and choose a new color for the texture. </translation>
    </message>
    <message>
        <source>MasterColorButtonTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Change Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;To change the color of the chosen texture, activate the check-box near the color plate, then click on the plate and choose a color. </translation>
    </message>
    <message>
        <source>textureImageTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Select Texture&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Double-click with the left mouse button on the square with a texture to open the &lt;b&gt;Texture Library&lt;/b&gt;.  Choose a group from the groups tree and select the texture you like with a left button double-click.   &lt;br&gt;It is possible to create your own texture. </translation>
    </message>
    <message>
        <source>lightShadeTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Light Source&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Use the dagger on the ball to set the probable light source when the photo was taken. The position of the light source influences the texture wrapping. </translation>
    </message>
    <message>
        <source>textureBrightTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Brightness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;This parameter lets you lighten or darken the selected area. The default value is 100. The higher the value, the brighter the image is. </translation>
    </message>
    <message>
        <source>miscBalanceTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Deepness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter influences the amount of light and shade on an image. At 0, shades, folds and gradients are ignored; as a result the object looks flat. The higher the parameter, the more pronounced highlights and shades are, the image looks deeper. However, if the value of the parameter is too high, some parts can become overexposed or underexposed. </translation>
    </message>
    <message>
        <source>miscPowerCurveTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Warping&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter sets the level of the texture warping. At 0, the texture is not warped at all, the higher the parameter, the more deformed the texture is.  </translation>
    </message>
    <message>
        <source>ViewImageTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;NURVO Palvorine lets you change the surface of an object. &lt;br&gt;You can apply new textures to the selected area (the &lt;b&gt;Texture&lt;/b&gt; tab) or recolor this area (&lt;b&gt;Color&lt;/b&gt; tab). &lt;br&gt;Please select an object with any selection tool.   </translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Tool Settings</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Error opening texture library</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>No selection for save.</source>
        <translation>No selection for save.</translation>
    </message>
    <message>
        <source>Invalid type of map data.</source>
        <translation>Invalid type of map data.</translation>
    </message>
    <message>
        <source>Write error of file:
 %1</source>
        <translation>Write error of file:
 %1</translation>
    </message>
    <message>
        <source>Read error of file:
 %1</source>
        <translation>Read error of file:
 %1</translation>
    </message>
    <message>
        <source>The file is not a gray image:
 %1</source>
        <translation>The file is not a gray image:
 %1</translation>
    </message>
    <message>
        <source>The file no longer exists.</source>
        <translation>The file no longer exists.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Rectangle Selection</source>
        <translation>Rectangle Selection</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Ellipse Selection</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Freelines Selection</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Polylines Selection</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Hand Tool</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom Tool</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_RectangleSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Rectangle Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Drag over the image to select a rectangular area. Hold down the left mouse button on the selection button to choose another shape. The hotkey &lt;b&gt;V&lt;/b&gt; switches to the next selection shape.</translation>
    </message>
    <message>
        <source>HINT_EllipseSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Ellipse Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Drag over the image to select an elliptical area. Hold down the left mouse button on the selection button to choose another shape. The hotkey &lt;b&gt;V&lt;/b&gt; switches to the next selection shape.</translation>
    </message>
    <message>
        <source>HINT_FreelinesSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Freelines Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Draw the outline of the area freehand with the left mouse button held down. The hotkey &lt;b&gt;V&lt;/b&gt; switches to the next selection shape.</translation>
    </message>
    <message>
        <source>HINT_PolylinesSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Polylines Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Click point by point to outline the area with straight lines. The hotkey &lt;b&gt;V&lt;/b&gt; switches to the next selection shape.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Hand Tool&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Drag the image to see the parts that are out of view. A double click on the button fits the image into the window. The hotkey is &lt;b&gt;H&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zoom Tool&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Click on the image to zoom in, or hold down &lt;b&gt;Alt&lt;/b&gt; and click to zoom out. Drag a frame to fit that part of the image into the window. A double click on the button shows the image at 100%. The hotkey is &lt;b&gt;Z&lt;/b&gt;.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Open Image</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Save Image</translation>
    </message>
    <message>
        <source>Print Image</source>
        <translation>Print Image</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Quick Selection</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Next Selection Tool</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Select Eraser</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Deselect</translation>
    </message>
    <message>
        <source>All select</source>
        <translation>All select</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Inverse select</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Restore Brush</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Hand</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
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
        <translation>No web browser could be started to show %1.</translation>
    </message>
</context>
<context>
    <name>FileLoadThread</name>
    <message>
        <source>Unable to create document</source>
        <translation>Unable to create document</translation>
    </message>
    <message>
        <source>Unable to make Lab data</source>
        <translation>Unable to make Lab data</translation>
    </message>
    <message>
        <source>Error file loading</source>
        <translation>Error file loading</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Processing</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Interrupt image processing?</translation>
    </message>
</context>
<context>
    <name>Tessavane</name>
    <message>
        <source>Select mask is not presented...</source>
        <translation>Select mask is not presented...</translation>
    </message>
    <message>
        <source>Select one layer to cover...</source>
        <translation>Select one layer to cover...</translation>
    </message>
    <message>
        <source>The layer does not match the source image...</source>
        <translation>The layer does not match the source image...</translation>
    </message>
    <message>
        <source>Source image is not loaded...</source>
        <translation>Source image is not loaded...</translation>
    </message>
    <message>
        <source>Texture image is not selected...</source>
        <translation>Texture image is not selected...</translation>
    </message>
    <message>
        <source>Not enough memory to cover the selection...</source>
        <translation>Not enough memory to cover the selection...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Interface Scale</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Interface Theme</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Initial Image Scale</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Fit to View</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Selection Mode</source>
        <translation>Selection Area</translation>
    </message>
    <message>
        <source>&quot;Marching ants&quot;</source>
        <translation>&quot;Marching ants&quot;</translation>
    </message>
    <message>
        <source>Filled with color</source>
        <translation>Filled with color</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Hints Panel</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Under Settings Panel</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Under Image Window</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Use OS File Dialog</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Lock the Control Panel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>New selection</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <translation>Subtract</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <translation>Intersect</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_New</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;New&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;When creating a new selection, the previous selection disappears.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Include</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Add&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The selection area will be increased by adding new fragments.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Exclude</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Subtract&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;This mode lets removing the part of the selection.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Intersect</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intersect&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;This mode lets keeping only the intersection area of the selections.</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Feather</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Feather&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter lets blurring edges of the selection.</translation>
    </message>
    <message>
        <source>Antialias</source>
        <translation>Anti-Aliasing</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anti-aliasing&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The check-box lets smoothing the jagged edges of the selection. Enable this option &lt;i&gt;before&lt;/i&gt; creating a selection!</translation>
    </message>
    <message>
        <source>From center</source>
        <translation>From Center</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;From Center&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The check-box lets creating a selection (a rectangle or an ellipse) using a start point, where the cursor is, as a center. Otherwise, selections are created from a corner.</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Style&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;You can specify a size of the selection (for &lt;strong&gt;Fixed Size&lt;/strong&gt; and &lt;strong&gt;Fixed Ratio&lt;/strong&gt;).</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <translation>Fixed Ratio</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <translation>Fixed Size</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Width&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Enter the width of the selection.</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Height&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Enter the height of the selection.</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Strength, %</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Strength&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The degree of restoration to the original state. At lower values there will be less restoration and more blending with the effect; at value 100% the original image will be restored more completely.</translation>
    </message>
    <message>
        <source>Select a single raster layer to restore.</source>
        <translation>Select a single raster layer to restore.</translation>
    </message>
    <message>
        <source>There is no original image to restore from.</source>
        <translation>There is no original image to restore from.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>Empty layer data inadmissible</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Image size must be not less 50x50 px.</source>
        <translation>Image size must be not less 50x50 px.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Replace</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtract</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Hardness</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation> Default</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Size&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sets the diameter of the brush in pixels.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hardness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sets how sharp the edge of the brush is. At lower values the edge is softer.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Default&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Click on the button to restore the default settings.</translation>
    </message>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Edit&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choose a command - what to do with the selection.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;New&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;In this mode a new selection will be created. If there are selected areas on the image, they will be deselected.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Add&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The selection area will be increased by adding new fragments.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Subtract&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;This mode lets removing the part of the selection.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolerance&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;When the value of this parameter is increased, more colors are included in the selected area. If it is set to 0 the brush selects only the areas where it's applied.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Texture Library</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Return to parameter panel</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Load user texture</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>Animals</source>
        <translation>Animals</translation>
    </message>
    <message>
        <source>Fabric</source>
        <translation>Fabric</translation>
    </message>
    <message>
        <source>Metal</source>
        <translation>Metal</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Paper</translation>
    </message>
    <message>
        <source>Pebbles</source>
        <translation>Pebbles</translation>
    </message>
    <message>
        <source>Stone</source>
        <translation>Stone</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>Wood</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>You are not allowed to open this file.</source>
        <translation>You are not allowed to open this file.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>The file is read-only.</translation>
    </message>
    <message>
        <source>The folder cannot be written to.</source>
        <translation>The folder cannot be written to.</translation>
    </message>
    <message>
        <source>The folder cannot be written to: the disk is read-only.</source>
        <translation>The folder cannot be written to: the disk is read-only.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>The folder does not exist.</translation>
    </message>
    <message>
        <source>This is a folder, not a file.</source>
        <translation>This is a folder, not a file.</translation>
    </message>
    <message>
        <source>There is no room left on the disk.</source>
        <translation>There is no room left on the disk.</translation>
    </message>
    <message>
        <source>The disk could not be read.</source>
        <translation>The disk could not be read.</translation>
    </message>
    <message>
        <source>The disk could not be written to.</source>
        <translation>The disk could not be written to.</translation>
    </message>
    <message>
        <source>The file name is too long.</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>The file is not a picture in a format this program can open.</source>
        <translation>The file is not a picture in a format this program can open.</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>The file is damaged.</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>The file could not be written.</translation>
    </message>
</context>
</TS>
