<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load selection</source>
        <translation>Загрузить выделение</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Загрузить выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Кнопка загружает выделенные области, сохранённые в файл (&lt;b&gt;.palvo&lt;/b&gt;). </translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Сохранить выделение</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сохранить выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Кнопка сохраняет выделенные области в файл формата &lt;b&gt;.palvo&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Быстрое выделение</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Быстрое выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент выделяет объект, анализируя цвета соседних пикселей. Проведите этой кистью по изображению — выделение расширится, находя границы и заполняя области.   </translation>
    </message>
    <message>
        <source>TIP_SelectEraser</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>HELP_SelectEraser</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ластик&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент позволяет изменить или удалить выделение. Горячая клавиша — &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Архивная кисть</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Архивная кисть&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент восстанавливает исходное состояние области.</translation>
    </message>
    <message>
        <source>WorkTextureTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Текстура&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Используйте вкладку &lt;b&gt;Текстура&lt;/b&gt;, если хотите наложить на объект новую текстуру. Чтобы выбрать текстуру, дважды щёлкните левой кнопкой мыши по полю с узором. Откроется &lt;b&gt;Библиотека текстур&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Текстура</translation>
    </message>
    <message>
        <source>WorkColorTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Цвет&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Используйте вкладку &lt;b&gt;Цвет&lt;/b&gt;, если нужно только изменить цвет объекта. Выберите цвет и нажмите кнопку «Запустить».</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Угол</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>viewGridTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Палитра цветов&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Чтобы выбрать цвет из палитры цветов, щёлкните левой кнопкой мыши по любому цвету палитры. Кроме того, можно взять цвет из исходного изображения: щёлкните левой кнопкой мыши по любой точке исходного изображения, удерживая клавишу Ctrl (или Command на Mac).&lt;br&gt;Выбранный цвет отобразится в цветовом прямоугольнике справа. </translation>
    </message>
    <message>
        <source>frendlyColorTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Пользовательские цвета&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Здесь можно сохранить любимые цвета. Чтобы сохранить цвет, перетащите его из цветового прямоугольника в любую ячейку палитры (даже если ячейка уже занята).&lt;br&gt;Чтобы выбрать цвет из мини-палитры, щёлкните по нему левой кнопкой мыши. Чтобы удалить цвет, щёлкните по нему правой кнопкой.   </translation>
    </message>
    <message>
        <source>MonoColorBoxTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Выбранный цвет&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;В цветовом поле показан выбранный цвет. Нажмите кнопку «Запустить» (в верхнем меню), чтобы применить новый цвет к выделенной области.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>Deepness</source>
        <translation>Глубина</translation>
    </message>
    <message>
        <source>Warping</source>
        <translation>Деформация</translation>
    </message>
    <message>
        <source>ButtonAllResetTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сбросить настройки&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Кнопка восстанавливает значения параметров по умолчанию.</translation>
    </message>
    <message>
        <source>Reset to Default Settings</source>
        <translation>Сбросить настройки</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Выбрать ластик</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Сохранить...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Печать...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Запустить</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Сп&amp;равка</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>Сп&amp;равка...</translation>
    </message>
    <message>
        <source>NURVO web-site</source>
        <translation>Сайт NURVO</translation>
    </message>
    <message>
        <source>About NURVO</source>
        <translation>О NURVO</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Перейти на сайт %1</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;NURVO Palvorine позволяет реалистично изменить поверхность объекта. Программа накладывает текстуру, сохраняя объём объекта и повторяя его складки и изгибы. Новый узор выглядит совершенно естественно и позволяет увидеть вещи по-новому. &lt;br&gt;Можно наложить на выделенную область новые текстуры (вкладка &lt;b&gt;Текстура&lt;/b&gt;) или перекрасить её (вкладка &lt;b&gt;Цвет&lt;/b&gt;). </translation>
    </message>
    <message>
        <source>textureAngleParamTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Угол&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Параметр задаёт угол поворота текстуры. При отрицательном значении текстура поворачивается против часовой стрелки, при положительном — по часовой. </translation>
    </message>
    <message>
        <source>textureScaleParamTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Масштаб&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Параметр задаёт масштаб узора. По умолчанию масштаб равен 100 %. Если уменьшить значение параметра, узор на текстуре становится мельче; если увеличить — узор занимает на текстуре больше места.</translation>
    </message>
    <message>
        <source>MasterColorBoxTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Изменить цвет&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Параметр позволяет изменить цвет выбранной текстуры. &lt;br&gt;Когда флажок установлен, можно щёлкнуть по цветовой плашке и выбрать новый цвет текстуры. </translation>
    </message>
    <message>
        <source>MasterColorButtonTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Изменить цвет&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Чтобы изменить цвет выбранной текстуры, установите флажок рядом с цветовой плашкой, затем щёлкните по плашке и выберите цвет. </translation>
    </message>
    <message>
        <source>textureImageTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Выбор текстуры&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Дважды щёлкните левой кнопкой мыши по квадрату с текстурой, чтобы открыть &lt;b&gt;Библиотеку текстур&lt;/b&gt;. Выберите группу в дереве групп и дважды щёлкните левой кнопкой по понравившейся текстуре. &lt;br&gt;Можно также создать собственную текстуру. </translation>
    </message>
    <message>
        <source>lightShadeTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Источник света&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;С помощью маркера на шаре укажите, где, вероятно, находился источник света во время съёмки. Положение источника света влияет на то, как текстура облегает объект. </translation>
    </message>
    <message>
        <source>textureBrightTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Яркость&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Параметр позволяет осветлить или затемнить выделенную область. Значение по умолчанию — 100. Чем выше значение, тем ярче изображение. </translation>
    </message>
    <message>
        <source>miscBalanceTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Глубина&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Параметр влияет на соотношение света и тени на изображении. При значении 0 тени, складки и градиенты не учитываются, и объект выглядит плоским. Чем выше значение, тем выразительнее светлые участки и тени и тем глубже выглядит изображение. Однако при слишком высоком значении некоторые участки могут оказаться пересвеченными или недоэкспонированными. </translation>
    </message>
    <message>
        <source>miscPowerCurveTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Деформация&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Параметр задаёт степень деформации текстуры. При значении 0 текстура не деформируется совсем; чем выше значение, тем сильнее деформируется текстура.  </translation>
    </message>
    <message>
        <source>ViewImageTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;NURVO Palvorine позволяет изменить поверхность объекта. &lt;br&gt;Можно наложить на выделенную область новые текстуры (вкладка &lt;b&gt;Текстура&lt;/b&gt;) или перекрасить её (вкладка &lt;b&gt;Цвет&lt;/b&gt;). &lt;br&gt;Выделите объект любым инструментом выделения.   </translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Навигатор</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Настройки инструмента</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Не удалось открыть библиотеку текстур.</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Выделение</translation>
    </message>
    <message>
        <source>No selection for save.</source>
        <translation>Нет выделения для сохранения.</translation>
    </message>
    <message>
        <source>Invalid type of map data.</source>
        <translation>Недопустимый тип данных маски выделения.</translation>
    </message>
    <message>
        <source>Write error of file:
 %1</source>
        <translation>Ошибка записи файла:
 %1</translation>
    </message>
    <message>
        <source>Read error of file:
 %1</source>
        <translation>Ошибка чтения файла:
 %1</translation>
    </message>
    <message>
        <source>The file is not a gray image:
 %1</source>
        <translation>Файл не является изображением в оттенках серого:
 %1</translation>
    </message>
    <message>
        <source>The file no longer exists.</source>
        <translation>Файл больше не существует.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Rectangle Selection</source>
        <translation>Прямоугольное выделение</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Овальное выделение</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Произвольное выделение</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Многоугольное выделение</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Инструмент «Рука»</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Инструмент «Масштаб»</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_RectangleSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Прямоугольное выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Проведите мышью по изображению, чтобы выделить прямоугольную область. Чтобы выбрать другую форму, удерживайте левую кнопку мыши на кнопке выделения. Горячая клавиша &lt;b&gt;V&lt;/b&gt; переключает на следующую форму выделения.</translation>
    </message>
    <message>
        <source>HINT_EllipseSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Овальное выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Проведите мышью по изображению, чтобы выделить овальную область. Чтобы выбрать другую форму, удерживайте левую кнопку мыши на кнопке выделения. Горячая клавиша &lt;b&gt;V&lt;/b&gt; переключает на следующую форму выделения.</translation>
    </message>
    <message>
        <source>HINT_FreelinesSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Произвольное выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Нарисуйте контур области от руки, удерживая левую кнопку мыши. Горячая клавиша &lt;b&gt;V&lt;/b&gt; переключает на следующую форму выделения.</translation>
    </message>
    <message>
        <source>HINT_PolylinesSelectionTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Многоугольное выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Щёлкайте по точкам, чтобы обвести область прямыми линиями. Горячая клавиша &lt;b&gt;V&lt;/b&gt; переключает на следующую форму выделения.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Инструмент «Рука»&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Перетаскивайте изображение, чтобы увидеть части, оставшиеся за пределами окна. Двойной щелчок по кнопке вписывает изображение в окно. Горячая клавиша — &lt;b&gt;H&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Инструмент «Масштаб»&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Щёлкните по изображению, чтобы увеличить его, или щёлкните, удерживая клавишу &lt;b&gt;Alt&lt;/b&gt;, чтобы уменьшить. Обведите рамкой часть изображения, чтобы вписать её в окно. Двойной щелчок по кнопке показывает изображение в масштабе 100 %. Горячая клавиша — &lt;b&gt;Z&lt;/b&gt;.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Запустить</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Открыть изображение</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Сохранить изображение</translation>
    </message>
    <message>
        <source>Print Image</source>
        <translation>Печать изображения</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Быстрое выделение</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Следующий инструмент выделения</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Выбрать ластик</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Снять выделение</translation>
    </message>
    <message>
        <source>All select</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Инвертировать выделение</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Архивная кисть</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Инструмент «Рука»</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Инструмент «Масштаб»</translation>
    </message>
</context>
<context>
    <name>TPalvorineActionSet</name>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>No web browser could be started to show %1.</source>
        <translation>Не удалось запустить веб-браузер, чтобы показать %1.</translation>
    </message>
</context>
<context>
    <name>FileLoadThread</name>
    <message>
        <source>Unable to create document</source>
        <translation>Не удалось создать документ</translation>
    </message>
    <message>
        <source>Unable to make Lab data</source>
        <translation>Не удалось получить данные Lab</translation>
    </message>
    <message>
        <source>Error file loading</source>
        <translation>Ошибка загрузки файла</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Original</source>
        <translation>Исходное изображение</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Обработка</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Прервать обработку изображения?</translation>
    </message>
</context>
<context>
    <name>Tessavane</name>
    <message>
        <source>Select mask is not presented...</source>
        <translation>Выделение отсутствует...</translation>
    </message>
    <message>
        <source>Select one layer to cover...</source>
        <translation>Выберите один слой для покрытия...</translation>
    </message>
    <message>
        <source>The layer does not match the source image...</source>
        <translation>Слой не соответствует исходному изображению...</translation>
    </message>
    <message>
        <source>Source image is not loaded...</source>
        <translation>Исходное изображение не загружено...</translation>
    </message>
    <message>
        <source>Texture image is not selected...</source>
        <translation>Изображение текстуры не выбрано...</translation>
    </message>
    <message>
        <source>Not enough memory to cover the selection...</source>
        <translation>Недостаточно памяти, чтобы покрыть выделение...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Масштаб интерфейса</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Тема интерфейса</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Начальный масштаб</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Вписать в окно</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Selection Mode</source>
        <translation>Выделенная область</translation>
    </message>
    <message>
        <source>"Marching ants"</source>
        <translation>«Марширующие муравьи»</translation>
    </message>
    <message>
        <source>Filled with color</source>
        <translation>Заливка цветом</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Панель подсказок</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Под панелью настроек</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Под окном изображения</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Недавние файлы</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Системный диалог выбора файлов</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Закрепить панель управления</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>New selection</source>
        <translation>Новое</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <translation>Вычесть</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <translation>Пересечение</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_New</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Новое&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;При создании нового выделения предыдущее выделение исчезает.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Include</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Добавить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выделенная область будет увеличена за счет новых фрагментов.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Exclude</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Вычесть&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Этот режим позволяет удалить часть выделения.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Intersect</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Пересечение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Этот режим позволяет оставить только область пересечения выделений.</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Растушевка</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Растушевка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Параметр позволяет размыть края выделения.</translation>
    </message>
    <message>
        <source>Antialias</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сглаживание&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Флажок позволяет сгладить зубчатые края выделения. Включите этот параметр &lt;i&gt;до&lt;/i&gt; создания выделения!</translation>
    </message>
    <message>
        <source>From center</source>
        <translation>Из центра</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Из центра&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Флажок позволяет создавать выделение (прямоугольник или эллипс) с центром в начальной точке, где находится курсор. Иначе выделение создается от угла.</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Стиль</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Стиль&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Можно задать размер выделения (для режимов &lt;strong&gt;Заданный размер&lt;/strong&gt; и &lt;strong&gt;Заданные пропорции&lt;/strong&gt;).</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <translation>Заданные пропорции</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <translation>Заданный размер</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ширина&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Введите ширину выделения.</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Высота&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Введите высоту выделения.</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Сила, %</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сила&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Степень восстановления исходного состояния. При низких значениях восстановление слабее и сильнее смешивание с эффектом; при значении 100% исходное изображение восстанавливается полнее.</translation>
    </message>
    <message>
        <source>Select a single raster layer to restore.</source>
        <translation>Выберите один растровый слой для восстановления.</translation>
    </message>
    <message>
        <source>There is no original image to restore from.</source>
        <translation>Нет исходного изображения для восстановления.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>Пустые данные слоя недопустимы</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Image size must be not less 50x50 px.</source>
        <translation>Размер изображения должен быть не меньше 50x50 пикс.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Replace</source>
        <translation>Новое</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Вычесть</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Допуск</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Жесткость</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation> По умолчанию</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Размер&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Задает диаметр кисти в пикселях.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Жесткость&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Задает резкость края кисти. При низких значениях край мягче.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;По умолчанию&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Нажмите кнопку, чтобы восстановить настройки по умолчанию.</translation>
    </message>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Правка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выберите команду — что сделать с выделением.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Новое&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;В этом режиме создается новое выделение. Если на изображении есть выделенные области, выделение с них снимается.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Добавить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выделенная область будет увеличена за счет новых фрагментов.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Вычесть&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Этот режим позволяет удалить часть выделения.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Допуск&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Чем больше значение параметра, тем больше цветов входит в выделенную область. При значении 0 кисть выделяет только те области, где она применяется.</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>Библиотека текстур</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Библиотека</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>Вернуться к панели параметров</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Загрузить свою текстуру</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>Animals</source>
        <translation>Животные</translation>
    </message>
    <message>
        <source>Fabric</source>
        <translation>Ткань</translation>
    </message>
    <message>
        <source>Metal</source>
        <translation>Металл</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Бумага</translation>
    </message>
    <message>
        <source>Pebbles</source>
        <translation>Галька</translation>
    </message>
    <message>
        <source>Stone</source>
        <translation>Камень</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>Дерево</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>You are not allowed to open this file.</source>
        <translation>У вас нет прав на открытие этого файла.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>Файл доступен только для чтения.</translation>
    </message>
    <message>
        <source>The folder cannot be written to.</source>
        <translation>В эту папку нельзя записывать.</translation>
    </message>
    <message>
        <source>The folder cannot be written to: the disk is read-only.</source>
        <translation>В эту папку нельзя записывать: диск доступен только для чтения.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Файл не существует.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Папка не существует.</translation>
    </message>
    <message>
        <source>This is a folder, not a file.</source>
        <translation>Это папка, а не файл.</translation>
    </message>
    <message>
        <source>There is no room left on the disk.</source>
        <translation>На диске не осталось места.</translation>
    </message>
    <message>
        <source>The disk could not be read.</source>
        <translation>Не удалось прочитать диск.</translation>
    </message>
    <message>
        <source>The disk could not be written to.</source>
        <translation>Не удалось записать на диск.</translation>
    </message>
    <message>
        <source>The file name is too long.</source>
        <translation>Слишком длинное имя файла.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Файл пуст.</translation>
    </message>
    <message>
        <source>The file is not a picture in a format this program can open.</source>
        <translation>Файл не является изображением в формате, который может открыть эта программа.</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>Файл повреждён.</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>Не удалось записать файл.</translation>
    </message>
</context>
</TS>
