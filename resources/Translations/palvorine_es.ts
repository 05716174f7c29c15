<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load selection</source>
        <translation>Cargar selección</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cargar selección&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El botón carga las áreas seleccionadas que se guardaron en un archivo (&lt;b&gt;.palvo&lt;/b&gt;). </translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Guardar selección</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guardar selección&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El botón guarda las áreas seleccionadas en un archivo con formato &lt;b&gt;.palvo&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Selección rápida</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selección rápida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta selecciona un objeto analizando los colores de los píxeles vecinos. Pinte con este pincel sobre la imagen y la selección se ampliará, detectando bordes y rellenando áreas.   </translation>
    </message>
    <message>
        <source>TIP_SelectEraser</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>HELP_SelectEraser</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Borrador&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta permite editar o quitar una selección. La tecla de acceso rápido es &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pincel de historia</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel de historia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Esta herramienta devuelve el área a su estado original.</translation>
    </message>
    <message>
        <source>WorkTextureTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Textura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Use la pestaña &lt;b&gt;Textura&lt;/b&gt; si desea aplicar una nueva textura al objeto. Para seleccionar una textura, haga doble clic con el botón izquierdo del ratón en el cuadro con un patrón. Se abrirá la &lt;b&gt;Biblioteca de texturas&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Textura</translation>
    </message>
    <message>
        <source>WorkColorTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Use la pestaña &lt;b&gt;Color&lt;/b&gt; si solo desea cambiar el color del objeto. Seleccione un color y pulse el botón Ejecutar.</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>viewGridTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Paleta de colores&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Para seleccionar un color de la paleta de colores, haga clic con el botón izquierdo en cualquier color de la paleta. También puede tomar un color de la imagen original: haga clic con el botón izquierdo en cualquier punto de la imagen original manteniendo pulsada la tecla Ctrl (o Comando en Mac).&lt;br&gt;El color seleccionado se mostrará en el rectángulo de color de la derecha. </translation>
    </message>
    <message>
        <source>frendlyColorTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colores personalizados&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aquí puede guardar sus colores favoritos. Para guardar un color, arrástrelo desde el rectángulo de color a cualquier celda de la paleta (aunque la celda ya esté ocupada).&lt;br&gt;Para seleccionar un color de la minipaleta, haga clic en él con el botón izquierdo del ratón. Para quitar un color, haga clic en él con el botón derecho.   </translation>
    </message>
    <message>
        <source>MonoColorBoxTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Color seleccionado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El cuadro de color muestra el color seleccionado. Pulse el botón Ejecutar (en el menú superior) para aplicar el nuevo color al área seleccionada.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <source>Deepness</source>
        <translation>Profundidad</translation>
    </message>
    <message>
        <source>Warping</source>
        <translation>Deformación</translation>
    </message>
    <message>
        <source>ButtonAllResetTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restablecer valores&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El botón restablece los valores predeterminados de los parámetros.</translation>
    </message>
    <message>
        <source>Reset to Default Settings</source>
        <translation>Restablecer valores</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Elegir borrador</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Guardar...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Ejecutar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>Ay&amp;uda...</translation>
    </message>
    <message>
        <source>NURVO web-site</source>
        <translation>Sitio web de NURVO</translation>
    </message>
    <message>
        <source>About NURVO</source>
        <translation>Acerca de NURVO</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferencias...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Ir a la página de inicio de %1</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;NURVO Palvorine permite cambiar la superficie de un objeto de forma realista. El programa aplica una textura conservando el volumen del objeto y siguiendo sus pliegues y arrugas. El nuevo patrón resulta totalmente natural y le hará ver las cosas de otra manera. &lt;br&gt;Puede aplicar nuevas texturas al área seleccionada (pestaña &lt;b&gt;Textura&lt;/b&gt;) o cambiar su color (pestaña &lt;b&gt;Color&lt;/b&gt;). </translation>
    </message>
    <message>
        <source>textureAngleParamTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ángulo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este parámetro establece el ángulo de rotación de la textura. Un valor negativo gira la textura en sentido antihorario y uno positivo, en sentido horario. </translation>
    </message>
    <message>
        <source>textureScaleParamTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Escala&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El parámetro establece la escala del patrón. De forma predeterminada, la escala es del 100 %. Si reduce el valor del parámetro, el patrón se hace más pequeño en la textura; si lo aumenta, el patrón ocupa más espacio en la textura.</translation>
    </message>
    <message>
        <source>MasterColorBoxTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cambiar color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El parámetro permite cambiar el color de la textura seleccionada. &lt;br&gt;Cuando la casilla está activada, puede hacer clic en la muestra de color y elegir un nuevo color para la textura. </translation>
    </message>
    <message>
        <source>MasterColorButtonTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cambiar color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Para cambiar el color de la textura seleccionada, active la casilla junto a la muestra de color, haga clic en la muestra y elija un color. </translation>
    </message>
    <message>
        <source>textureImageTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Seleccionar textura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Haga doble clic con el botón izquierdo del ratón en el cuadrado con una textura para abrir la &lt;b&gt;Biblioteca de texturas&lt;/b&gt;. Elija un grupo en el árbol de grupos y seleccione la textura que desee con un doble clic izquierdo. &lt;br&gt;También puede crear su propia textura. </translation>
    </message>
    <message>
        <source>lightShadeTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fuente de luz&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Use el marcador de la esfera para indicar la posición probable de la fuente de luz cuando se tomó la foto. La posición de la fuente de luz influye en cómo la textura envuelve el objeto. </translation>
    </message>
    <message>
        <source>textureBrightTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Brillo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este parámetro permite aclarar u oscurecer el área seleccionada. El valor predeterminado es 100. Cuanto mayor sea el valor, más brillante será la imagen. </translation>
    </message>
    <message>
        <source>miscBalanceTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Profundidad&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El parámetro influye en la cantidad de luces y sombras de la imagen. Con 0, se ignoran las sombras, los pliegues y los degradados, por lo que el objeto se ve plano. Cuanto mayor sea el valor, más marcadas serán las luces y las sombras y más profunda se verá la imagen. Sin embargo, si el valor es demasiado alto, algunas partes pueden quedar sobreexpuestas o subexpuestas. </translation>
    </message>
    <message>
        <source>miscPowerCurveTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Deformación&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El parámetro establece el nivel de deformación de la textura. Con 0, la textura no se deforma en absoluto; cuanto mayor sea el valor, más deformada estará la textura.  </translation>
    </message>
    <message>
        <source>ViewImageTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;NURVO Palvorine permite cambiar la superficie de un objeto. &lt;br&gt;Puede aplicar nuevas texturas al área seleccionada (pestaña &lt;b&gt;Textura&lt;/b&gt;) o cambiar su color (pestaña &lt;b&gt;Color&lt;/b&gt;). &lt;br&gt;Seleccione un objeto con cualquier herramienta de selección.   </translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navegador</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Ajustes de herramienta</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>No se pudo abrir la biblioteca de texturas.</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Selección</translation>
    </message>
    <message>
        <source>No selection for save.</source>
        <translation>No hay ninguna selección para guardar.</translation>
    </message>
    <message>
        <source>Invalid type of map data.</source>
        <translation>Tipo de datos de la máscara de selección no válido.</translation>
    </message>
    <message>
        <source>Write error of file:
 %1</source>
        <translation>Error al escribir el archivo:
 %1</translation>
    </message>
    <message>
        <source>Read error of file:
 %1</source>
        <translation>Error al leer el archivo:
 %1</translation>
    </message>
    <message>
        <source>The file is not a gray image:
 %1</source>
        <translation>El archivo no es una imagen en escala de grises:
 %1</translation>
    </message>
    <message>
        <source>The file no longer exists.</source>
        <translation>El archivo ya no existe.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Rectangle Selection</source>
        <translation>Selección rectangular</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Selección elíptica</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Selección a mano alzada</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Selección poligonal</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Herramienta Mano</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Herramienta Zoom</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_RectangleSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selección rectangular&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arrastre sobre la imagen para seleccionar un área rectangular. Mantenga pulsado el botón izquierdo del ratón sobre el botón de selección para elegir otra forma. La tecla de acceso rápido &lt;b&gt;V&lt;/b&gt; cambia a la siguiente forma de selección.</translation>
    </message>
    <message>
        <source>HINT_EllipseSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selección elíptica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arrastre sobre la imagen para seleccionar un área elíptica. Mantenga pulsado el botón izquierdo del ratón sobre el botón de selección para elegir otra forma. La tecla de acceso rápido &lt;b&gt;V&lt;/b&gt; cambia a la siguiente forma de selección.</translation>
    </message>
    <message>
        <source>HINT_FreelinesSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selección a mano alzada&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dibuje a mano alzada el contorno del área manteniendo pulsado el botón izquierdo del ratón. La tecla de acceso rápido &lt;b&gt;V&lt;/b&gt; cambia a la siguiente forma de selección.</translation>
    </message>
    <message>
        <source>HINT_PolylinesSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selección poligonal&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Haga clic punto a punto para delimitar el área con líneas rectas. La tecla de acceso rápido &lt;b&gt;V&lt;/b&gt; cambia a la siguiente forma de selección.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Herramienta Mano&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arrastre la imagen para ver las partes que quedan fuera de la vista. Un doble clic en el botón ajusta la imagen a la ventana. La tecla de acceso rápido es &lt;b&gt;H&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Herramienta Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Haga clic en la imagen para acercarla o mantenga pulsada la tecla &lt;b&gt;Alt&lt;/b&gt; y haga clic para alejarla. Arrastre un marco para ajustar esa parte de la imagen a la ventana. Un doble clic en el botón muestra la imagen al 100 %. La tecla de acceso rápido es &lt;b&gt;Z&lt;/b&gt;.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca del programa</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ejecutar</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Abrir imagen</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Guardar imagen</translation>
    </message>
    <message>
        <source>Print Image</source>
        <translation>Imprimir imagen</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Selección rápida</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Siguiente herramienta de selección</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Elegir borrador</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Deseleccionar</translation>
    </message>
    <message>
        <source>All select</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pincel de historia</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Herramienta Mano</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Herramienta Zoom</translation>
    </message>
</context>
<context>
    <name>TPalvorineActionSet</name>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>No web browser could be started to show %1.</source>
        <translation>No se pudo iniciar ningún navegador web para mostrar %1.</translation>
    </message>
</context>
<context>
    <name>FileLoadThread</name>
    <message>
        <source>Unable to create document</source>
        <translation>No se puede crear el documento</translation>
    </message>
    <message>
        <source>Unable to make Lab data</source>
        <translation>No se pueden generar los datos Lab</translation>
    </message>
    <message>
        <source>Error file loading</source>
        <translation>Error al cargar el archivo</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Original</source>
        <translation>Imagen original</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Procesamiento</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>¿Interrumpir el procesamiento de la imagen?</translation>
    </message>
</context>
<context>
    <name>Tessavane</name>
    <message>
        <source>Select mask is not presented...</source>
        <translation>No hay ninguna selección...</translation>
    </message>
    <message>
        <source>Select one layer to cover...</source>
        <translation>Seleccione una capa para cubrir...</translation>
    </message>
    <message>
        <source>The layer does not match the source image...</source>
        <translation>La capa no coincide con la imagen de origen...</translation>
    </message>
    <message>
        <source>Source image is not loaded...</source>
        <translation>No se ha cargado la imagen de origen...</translation>
    </message>
    <message>
        <source>Texture image is not selected...</source>
        <translation>No se ha seleccionado ninguna imagen de textura...</translation>
    </message>
    <message>
        <source>Not enough memory to cover the selection...</source>
        <translation>No hay memoria suficiente para cubrir la selección...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Escala de la interfaz</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Tema de la interfaz</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Escala inicial</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajustar a la vista</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Selection Mode</source>
        <translation>Área seleccionada</translation>
    </message>
    <message>
        <source>"Marching ants"</source>
        <translation>«Hormigas en marcha»</translation>
    </message>
    <message>
        <source>Filled with color</source>
        <translation>Rellena de color</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Panel de sugerencias</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Debajo del panel de ajustes</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Debajo de la ventana de imagen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Archivos recientes</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Usar el cuadro de diálogo del sistema</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bloquear el panel de control</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>New selection</source>
        <translation>Nueva</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <translation>Restar</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <translation>Intersecar</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_New</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nueva&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Al crear una nueva selección, la selección anterior desaparece.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Include</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Añadir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El área seleccionada se ampliará añadiendo nuevos fragmentos.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Exclude</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este modo permite eliminar una parte de la selección.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Intersect</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intersecar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este modo permite conservar solo el área de intersección de las selecciones.</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Desvanecer</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desvanecer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este parámetro permite difuminar los bordes de la selección.</translation>
    </message>
    <message>
        <source>Antialias</source>
        <translation>Suavizado</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Suavizado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Esta casilla permite suavizar los bordes dentados de la selección. ¡Active esta opción &lt;i&gt;antes&lt;/i&gt; de crear una selección!</translation>
    </message>
    <message>
        <source>From center</source>
        <translation>Desde el centro</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desde el centro&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Esta casilla permite crear una selección (un rectángulo o una elipse) tomando como centro el punto inicial, donde está el cursor. De lo contrario, las selecciones se crean desde una esquina.</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Estilo</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Estilo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Puede especificar un tamaño para la selección (con &lt;strong&gt;Tamaño fijo&lt;/strong&gt; y &lt;strong&gt;Proporción fija&lt;/strong&gt;).</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <translation>Proporción fija</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <translation>Tamaño fijo</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Anchura</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anchura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Introduzca la anchura de la selección.</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altura</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Altura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Introduzca la altura de la selección.</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Intensidad, %</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidad&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El grado de restauración del estado original. Con valores bajos habrá menos restauración y más mezcla con el efecto; con el valor 100 % la imagen original se restaurará de forma más completa.</translation>
    </message>
    <message>
        <source>Select a single raster layer to restore.</source>
        <translation>Seleccione una sola capa ráster para restaurar.</translation>
    </message>
    <message>
        <source>There is no original image to restore from.</source>
        <translation>No hay ninguna imagen original desde la que restaurar.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>No se admiten datos de capa vacíos</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Image size must be not less 50x50 px.</source>
        <translation>El tamaño de la imagen debe ser de al menos 50x50 px.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Replace</source>
        <translation>Nueva</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Restar</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerancia</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Dureza</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation> Predeterminado</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tamaño&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Establece el diámetro del pincel en píxeles.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dureza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Establece la nitidez del borde del pincel. Con valores bajos, el borde es más suave.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Predeterminado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Haga clic en el botón para restaurar la configuración predeterminada.</translation>
    </message>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Edición&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elija un comando: qué hacer con la selección.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nueva&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;En este modo se crea una nueva selección. Si hay áreas seleccionadas en la imagen, se anulará su selección.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Añadir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El área seleccionada se ampliará añadiendo nuevos fragmentos.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este modo permite eliminar una parte de la selección.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolerancia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Al aumentar el valor de este parámetro, se incluyen más colores en el área seleccionada. Si se establece en 0, el pincel solo selecciona las áreas donde se aplica.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Biblioteca de texturas</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Biblioteca</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Volver al panel de parámetros</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Cargar textura propia</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>Animals</source>
        <translation>Animales</translation>
    </message>
    <message>
        <source>Fabric</source>
        <translation>Tela</translation>
    </message>
    <message>
        <source>Metal</source>
        <translation>Metal</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papel</translation>
    </message>
    <message>
        <source>Pebbles</source>
        <translation>Guijarros</translation>
    </message>
    <message>
        <source>Stone</source>
        <translation>Piedra</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>Madera</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>You are not allowed to open this file.</source>
        <translation>No tiene permiso para abrir este archivo.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>El archivo es de solo lectura.</translation>
    </message>
    <message>
        <source>The folder cannot be written to.</source>
        <translation>No se puede escribir en la carpeta.</translation>
    </message>
    <message>
        <source>The folder cannot be written to: the disk is read-only.</source>
        <translation>No se puede escribir en la carpeta: el disco es de solo lectura.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>El archivo no existe.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>La carpeta no existe.</translation>
    </message>
    <message>
        <source>This is a folder, not a file.</source>
        <translation>Esto es una carpeta, no un archivo.</translation>
    </message>
    <message>
        <source>There is no room left on the disk.</source>
        <translation>No queda espacio en el disco.</translation>
    </message>
    <message>
        <source>The disk could not be read.</source>
        <translation>No se pudo leer el disco.</translation>
    </message>
    <message>
        <source>The disk could not be written to.</source>
        <translation>No se pudo escribir en el disco.</translation>
    </message>
    <message>
        <source>The file name is too long.</source>
        <translation>El nombre del archivo es demasiado largo.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>El archivo está vacío.</translation>
    </message>
    <message>
        <source>The file is not a picture in a format this program can open.</source>
        <translation>El archivo no es una imagen en un formato que este programa pueda abrir.</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>El archivo está dañado.</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>No se pudo escribir el archivo.</translation>
    </message>
</context>
</TS>
