<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load selection</source>
        <translation>Carregar seleção</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Carregar seleção&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O botão carrega áreas selecionadas que foram salvas em um arquivo (&lt;b&gt;.palvo&lt;/b&gt;). </translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Salvar seleção</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Salvar seleção&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O botão salva as áreas selecionadas em um arquivo no formato &lt;b&gt;.palvo&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Seleção rápida</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Seleção rápida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta seleciona um objeto analisando as cores dos pixels vizinhos. Pinte com este pincel sobre a imagem, e a seleção se expande, encontrando as bordas e preenchendo as áreas.   </translation>
    </message>
    <message>
        <source>TIP_SelectEraser</source>
        <translation>Borracha</translation>
    </message>
    <message>
        <source>HELP_SelectEraser</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Borracha&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta permite editar ou remover uma seleção. A tecla de atalho é &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pincel do histórico</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pincel do histórico&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Esta ferramenta restaura a área ao seu estado original.</translation>
    </message>
    <message>
        <source>WorkTextureTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Textura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Use a guia &lt;b&gt;Textura&lt;/b&gt; para aplicar uma nova textura ao objeto. Para escolher uma textura, clique duas vezes com o botão esquerdo do mouse no quadro com o padrão. A &lt;b&gt;Biblioteca de texturas&lt;/b&gt; será aberta.</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Textura</translation>
    </message>
    <message>
        <source>WorkColorTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Cor&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Use a guia &lt;b&gt;Cor&lt;/b&gt; se quiser apenas mudar a cor do objeto. Escolha uma cor e clique no botão Executar.</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Cor</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ângulo</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>viewGridTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Paleta de cores&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Para escolher uma cor da paleta, basta clicar com o botão esquerdo em qualquer cor. Você também pode pegar uma cor da imagem original: clique com o botão esquerdo em qualquer ponto da imagem original mantendo a tecla Ctrl pressionada (ou Command no Mac).&lt;br&gt;A cor selecionada aparece no quadro de cor à direita. </translation>
    </message>
    <message>
        <source>frendlyColorTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Cores personalizadas&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aqui você pode guardar suas cores favoritas. Para guardar uma cor, arraste-a do quadro de cor para qualquer célula da paleta (mesmo que a célula já esteja ocupada).&lt;br&gt;Para escolher uma cor da minipaleta, basta clicar nela com o botão esquerdo do mouse. Para remover uma cor, clique nela com o botão direito.   </translation>
    </message>
    <message>
        <source>MonoColorBoxTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Cor selecionada&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O quadro mostra a cor selecionada. Clique no botão Executar (no menu superior) para aplicar a nova cor à área selecionada.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brilho</translation>
    </message>
    <message>
        <source>Deepness</source>
        <translation>Profundidade</translation>
    </message>
    <message>
        <source>Warping</source>
        <translation>Deformação</translation>
    </message>
    <message>
        <source>ButtonAllResetTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Restaurar configurações padrão&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O botão restaura os valores padrão dos parâmetros.</translation>
    </message>
    <message>
        <source>Reset to Default Settings</source>
        <translation>Restaurar configurações padrão</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Ferramenta Borracha</translation>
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
        <translation>&amp;Salvar...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Executar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;juda</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>A&amp;juda...</translation>
    </message>
    <message>
        <source>NURVO web-site</source>
        <translation>Site da NURVO</translation>
    </message>
    <message>
        <source>About NURVO</source>
        <translation>Sobre a NURVO</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferências...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Ir para a página inicial de %1</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O NURVO Palvorine permite mudar a superfície de um objeto de forma realista. O programa aplica uma textura mantendo o volume do objeto e seguindo suas dobras e vincos. O novo padrão fica totalmente natural e faz você ver as coisas de outra forma. &lt;br&gt;Você pode aplicar novas texturas à área selecionada (guia &lt;b&gt;Textura&lt;/b&gt;) ou mudar a cor dela (guia &lt;b&gt;Cor&lt;/b&gt;). </translation>
    </message>
    <message>
        <source>textureAngleParamTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Ângulo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este parâmetro define o ângulo de rotação da textura. Um valor negativo gira a textura no sentido anti-horário; um positivo, no sentido horário. </translation>
    </message>
    <message>
        <source>textureScaleParamTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Escala&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O parâmetro define a escala do padrão. Por padrão, a escala é 100%. Ao reduzir o valor do parâmetro, o padrão fica menor na textura; ao aumentá-lo, o padrão ocupa mais espaço na textura.</translation>
    </message>
    <message>
        <source>MasterColorBoxTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Mudar cor&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O parâmetro permite mudar a cor da textura escolhida. &lt;br&gt;Com a caixa de seleção marcada, você pode clicar na amostra e escolher uma nova cor para a textura. </translation>
    </message>
    <message>
        <source>MasterColorButtonTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Mudar cor&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Para mudar a cor da textura escolhida, marque a caixa de seleção ao lado da amostra de cor, depois clique na amostra e escolha uma cor. </translation>
    </message>
    <message>
        <source>textureImageTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Escolher textura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Clique duas vezes com o botão esquerdo do mouse no quadro com a textura para abrir a &lt;b&gt;Biblioteca de texturas&lt;/b&gt;. Escolha um grupo na árvore de grupos e selecione a textura desejada com um clique duplo do botão esquerdo. &lt;br&gt;Também é possível criar sua própria textura. </translation>
    </message>
    <message>
        <source>lightShadeTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Fonte de luz&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Use o marcador na esfera para definir a provável posição da fonte de luz no momento em que a foto foi tirada. A posição da fonte de luz influencia a forma como a textura envolve o objeto. </translation>
    </message>
    <message>
        <source>textureBrightTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Brilho&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este parâmetro permite clarear ou escurecer a área selecionada. O valor padrão é 100. Quanto maior o valor, mais clara fica a imagem. </translation>
    </message>
    <message>
        <source>miscBalanceTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Profundidade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O parâmetro influencia a quantidade de luz e sombra na imagem. Em 0, sombras, dobras e gradientes são ignorados, e o objeto fica plano. Quanto maior o valor, mais acentuados ficam os realces e as sombras, e mais profunda parece a imagem. Porém, se o valor for alto demais, algumas partes podem ficar superexpostas ou subexpostas. </translation>
    </message>
    <message>
        <source>miscPowerCurveTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Deformação&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O parâmetro define o nível de deformação da textura. Em 0, a textura não é deformada; quanto maior o valor, mais deformada fica a textura.  </translation>
    </message>
    <message>
        <source>ViewImageTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O NURVO Palvorine permite mudar a superfície de um objeto. &lt;br&gt;Você pode aplicar novas texturas à área selecionada (guia &lt;b&gt;Textura&lt;/b&gt;) ou mudar a cor dessa área (guia &lt;b&gt;Cor&lt;/b&gt;). &lt;br&gt;Selecione um objeto com qualquer ferramenta de seleção.   </translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navegador</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Configurações da ferramenta</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>Erro ao abrir a biblioteca de texturas</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Seleção</translation>
    </message>
    <message>
        <source>No selection for save.</source>
        <translation>Não há seleção para salvar.</translation>
    </message>
    <message>
        <source>Invalid type of map data.</source>
        <translation>Tipo de dados do mapa inválido.</translation>
    </message>
    <message>
        <source>Write error of file:
 %1</source>
        <translation>Erro de gravação do arquivo:
 %1</translation>
    </message>
    <message>
        <source>Read error of file:
 %1</source>
        <translation>Erro de leitura do arquivo:
 %1</translation>
    </message>
    <message>
        <source>The file is not a gray image:
 %1</source>
        <translation>O arquivo não é uma imagem em tons de cinza:
 %1</translation>
    </message>
    <message>
        <source>The file no longer exists.</source>
        <translation>O arquivo já não existe.</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Rectangle Selection</source>
        <translation>Seleção retangular</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Seleção elíptica</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Seleção à mão livre</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Seleção poligonal</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Ferramenta Mão</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Ferramenta Zoom</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_RectangleSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Seleção retangular&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arraste sobre a imagem para selecionar uma área retangular. Mantenha o botão esquerdo do mouse pressionado sobre o botão de seleção para escolher outra forma. A tecla de atalho &lt;b&gt;V&lt;/b&gt; passa para a próxima forma de seleção.</translation>
    </message>
    <message>
        <source>HINT_EllipseSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Seleção elíptica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arraste sobre a imagem para selecionar uma área elíptica. Mantenha o botão esquerdo do mouse pressionado sobre o botão de seleção para escolher outra forma. A tecla de atalho &lt;b&gt;V&lt;/b&gt; passa para a próxima forma de seleção.</translation>
    </message>
    <message>
        <source>HINT_FreelinesSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Seleção à mão livre&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Desenhe o contorno da área à mão livre mantendo o botão esquerdo do mouse pressionado. A tecla de atalho &lt;b&gt;V&lt;/b&gt; passa para a próxima forma de seleção.</translation>
    </message>
    <message>
        <source>HINT_PolylinesSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Seleção poligonal&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Clique ponto a ponto para contornar a área com linhas retas. A tecla de atalho &lt;b&gt;V&lt;/b&gt; passa para a próxima forma de seleção.</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Ferramenta Mão&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arraste a imagem para ver as partes que estão fora da vista. Um clique duplo no botão ajusta a imagem à janela. A tecla de atalho é &lt;b&gt;H&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Ferramenta Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Clique na imagem para ampliar, ou mantenha &lt;b&gt;Alt&lt;/b&gt; pressionada e clique para reduzir. Arraste um quadro para ajustar essa parte da imagem à janela. Um clique duplo no botão mostra a imagem em 100%. A tecla de atalho é &lt;b&gt;Z&lt;/b&gt;.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Executar</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Abrir imagem</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Salvar imagem</translation>
    </message>
    <message>
        <source>Print Image</source>
        <translation>Imprimir imagem</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Reduzir</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Seleção rápida</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Próxima ferramenta de seleção</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>Ferramenta Borracha</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Desmarcar</translation>
    </message>
    <message>
        <source>All select</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Inverter seleção</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pincel do histórico</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Ferramenta Mão</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Ferramenta Zoom</translation>
    </message>
</context>
<context>
    <name>TPalvorineActionSet</name>
    <message>
        <source>Version</source>
        <translation>Versão</translation>
    </message>
    <message>
        <source>No web browser could be started to show %1.</source>
        <translation>Não foi possível iniciar um navegador web para mostrar %1.</translation>
    </message>
</context>
<context>
    <name>FileLoadThread</name>
    <message>
        <source>Unable to create document</source>
        <translation>Não foi possível criar o documento</translation>
    </message>
    <message>
        <source>Unable to make Lab data</source>
        <translation>Não foi possível gerar os dados Lab</translation>
    </message>
    <message>
        <source>Error file loading</source>
        <translation>Erro ao carregar o arquivo</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Original</source>
        <translation>Imagem original</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Processamento</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Interromper o processamento da imagem?</translation>
    </message>
</context>
<context>
    <name>Tessavane</name>
    <message>
        <source>Select mask is not presented...</source>
        <translation>Máscara de seleção ausente...</translation>
    </message>
    <message>
        <source>Select one layer to cover...</source>
        <translation>Selecione uma camada para cobrir...</translation>
    </message>
    <message>
        <source>The layer does not match the source image...</source>
        <translation>A camada não corresponde à imagem de origem...</translation>
    </message>
    <message>
        <source>Source image is not loaded...</source>
        <translation>A imagem de origem não foi carregada...</translation>
    </message>
    <message>
        <source>Texture image is not selected...</source>
        <translation>Nenhuma imagem de textura foi selecionada...</translation>
    </message>
    <message>
        <source>Not enough memory to cover the selection...</source>
        <translation>Memória insuficiente para cobrir a seleção...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Escala da interface</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Tema da interface</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Escala inicial da imagem</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajustar à janela</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Selection Mode</source>
        <translation>Área selecionada</translation>
    </message>
    <message>
        <source>&quot;Marching ants&quot;</source>
        <translation>&quot;Formigas marchando&quot;</translation>
    </message>
    <message>
        <source>Filled with color</source>
        <translation>Preenchida com cor</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Painel de dicas</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Abaixo do painel de configurações</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Abaixo da janela da imagem</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Arquivos recentes</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Usar a janela de arquivos do sistema</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bloquear o painel de controle</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Padrão</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>New selection</source>
        <translation>Nova</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <translation>Subtrair</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <translation>Interseção</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_New</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nova&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ao criar uma nova seleção, a seleção anterior desaparece.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Include</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Adicionar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A área selecionada será ampliada com a adição de novos fragmentos.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Exclude</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Subtrair&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este modo permite remover parte da seleção.</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Intersect</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Interseção&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este modo permite manter apenas a área de interseção das seleções.</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Difusão</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Difusão&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este parâmetro permite desfocar as bordas da seleção.</translation>
    </message>
    <message>
        <source>Antialias</source>
        <translation>Antisserrilhado</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Antisserrilhado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Esta caixa permite suavizar as bordas serrilhadas da seleção. Ative esta opção &lt;i&gt;antes&lt;/i&gt; de criar uma seleção!</translation>
    </message>
    <message>
        <source>From center</source>
        <translation>A partir do centro</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;A partir do centro&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Esta caixa permite criar uma seleção (um retângulo ou uma elipse) usando como centro o ponto inicial, onde está o cursor. Caso contrário, as seleções são criadas a partir de um canto.</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Estilo</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Estilo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Você pode especificar um tamanho para a seleção (em &lt;strong&gt;Tamanho fixo&lt;/strong&gt; e &lt;strong&gt;Proporção fixa&lt;/strong&gt;).</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <translation>Proporção fixa</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <translation>Tamanho fixo</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largura</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Largura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Digite a largura da seleção.</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altura</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Altura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Digite a altura da seleção.</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Intensidade, %</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O grau de restauração do estado original. Com valores baixos haverá menos restauração e mais mistura com o efeito; com o valor 100% a imagem original será restaurada de forma mais completa.</translation>
    </message>
    <message>
        <source>Select a single raster layer to restore.</source>
        <translation>Selecione uma única camada raster para restaurar.</translation>
    </message>
    <message>
        <source>There is no original image to restore from.</source>
        <translation>Não há imagem original a partir da qual restaurar.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>Dados de camada vazios não são permitidos</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Image size must be not less 50x50 px.</source>
        <translation>O tamanho da imagem deve ser de pelo menos 50x50 px.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Replace</source>
        <translation>Nova</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtrair</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerância</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Dureza</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation> Padrão</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tamanho&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Define o diâmetro do pincel em pixels.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dureza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Define a nitidez da borda do pincel. Com valores baixos, a borda fica mais suave.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Padrão&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Clique no botão para restaurar as configurações padrão.</translation>
    </message>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Editar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escolha um comando: o que fazer com a seleção.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nova&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Neste modo, uma nova seleção será criada. Se houver áreas selecionadas na imagem, elas serão desmarcadas.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Adicionar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A área selecionada será ampliada com a adição de novos fragmentos.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Subtrair&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este modo permite remover parte da seleção.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolerância&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quando o valor deste parâmetro é aumentado, mais cores são incluídas na área selecionada. Se for definido como 0, o pincel seleciona apenas as áreas onde é aplicado.</translation>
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
        <translation>Voltar ao painel de parâmetros</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Carregar textura própria</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>Animals</source>
        <translation>Animais</translation>
    </message>
    <message>
        <source>Fabric</source>
        <translation>Tecido</translation>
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
        <translation>Seixos</translation>
    </message>
    <message>
        <source>Stone</source>
        <translation>Pedra</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>Madeira</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>You are not allowed to open this file.</source>
        <translation>Não tem permissão para abrir este arquivo.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>O arquivo é só de leitura.</translation>
    </message>
    <message>
        <source>The folder cannot be written to.</source>
        <translation>Não é possível gravar na pasta.</translation>
    </message>
    <message>
        <source>The folder cannot be written to: the disk is read-only.</source>
        <translation>Não é possível gravar na pasta: o disco é só de leitura.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>O arquivo não existe.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>A pasta não existe.</translation>
    </message>
    <message>
        <source>This is a folder, not a file.</source>
        <translation>Isto é uma pasta, não um arquivo.</translation>
    </message>
    <message>
        <source>There is no room left on the disk.</source>
        <translation>Não há mais espaço no disco.</translation>
    </message>
    <message>
        <source>The disk could not be read.</source>
        <translation>Não foi possível ler o disco.</translation>
    </message>
    <message>
        <source>The disk could not be written to.</source>
        <translation>Não foi possível gravar no disco.</translation>
    </message>
    <message>
        <source>The file name is too long.</source>
        <translation>O nome do arquivo é demasiado longo.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>O arquivo está vazio.</translation>
    </message>
    <message>
        <source>The file is not a picture in a format this program can open.</source>
        <translation>O arquivo não é uma imagem num formato que este programa consiga abrir.</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>O arquivo está danificado.</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>Não foi possível gravar o arquivo.</translation>
    </message>
</context>
</TS>
