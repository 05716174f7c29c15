<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load selection</source>
        <translation>選択範囲を読み込み</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;選択範囲を読み込み&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ファイル (&lt;b&gt;.palvo&lt;/b&gt;) に保存した選択範囲を読み込みます。 </translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>選択範囲を保存</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;選択範囲を保存&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲を &lt;b&gt;.palvo&lt;/b&gt; 形式のファイルに保存します。</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>クイック選択</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;クイック選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;隣接するピクセルの色を解析してオブジェクトを選択するツールです。このブラシで画像の上をなぞると、境界を検出して領域を塗りつぶしながら選択範囲が広がります。   </translation>
    </message>
    <message>
        <source>TIP_SelectEraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>HELP_SelectEraser</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;消しゴム&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲を編集・削除するツールです。ショートカットキーは &lt;b&gt;E&lt;/b&gt; です。</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>ヒストリーブラシ</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;ヒストリーブラシ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このツールは領域を元の状態に戻します。</translation>
    </message>
    <message>
        <source>WorkTextureTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;テクスチャ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;オブジェクトに新しいテクスチャを適用するには、&lt;b&gt;テクスチャ&lt;/b&gt;タブを使用します。テクスチャを選ぶには、パターンが表示された枠をマウスの左ボタンでダブルクリックします。&lt;b&gt;テクスチャライブラリ&lt;/b&gt;が開きます。</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>テクスチャ</translation>
    </message>
    <message>
        <source>WorkColorTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;カラー&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;オブジェクトの色を変更するだけなら、&lt;b&gt;カラー&lt;/b&gt;タブを使用します。色を選択して [実行] ボタンを押します。</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>拡大率</translation>
    </message>
    <message>
        <source>viewGridTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;カラーパレット&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;カラーパレットから色を選ぶには、パレットの色を左クリックします。元の画像から色を選ぶこともできます。Ctrl キー (Mac では Command キー) を押しながら、元の画像の任意の点を左クリックします。&lt;br&gt;選択した色は右側のカラーボックスに表示されます。 </translation>
    </message>
    <message>
        <source>frendlyColorTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;カスタムカラー&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;お気に入りの色を保存できます。色を保存するには、カラーボックスからパレットの任意のセルに色をドラッグします (セルが空いていなくてもかまいません)。&lt;br&gt;ミニパレットから色を選ぶには、その色を左クリックします。色を削除するには、右クリックします。   </translation>
    </message>
    <message>
        <source>MonoColorBoxTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;選択した色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;カラーボックスに選択した色が表示されます。上部のメニューの [実行] ボタンを押すと、選択範囲に新しい色が適用されます。</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>明るさ</translation>
    </message>
    <message>
        <source>Deepness</source>
        <translation>深さ</translation>
    </message>
    <message>
        <source>Warping</source>
        <translation>ゆがみ</translation>
    </message>
    <message>
        <source>ButtonAllResetTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;初期設定に戻す&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;パラメーターを初期値に戻します。</translation>
    </message>
    <message>
        <source>Reset to Default Settings</source>
        <translation>初期設定に戻す</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>消しゴムツール</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>保存(&amp;S)...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>印刷(&amp;P)...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>実行(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>ヘルプ(&amp;H)...</translation>
    </message>
    <message>
        <source>NURVO web-site</source>
        <translation>NURVO ウェブサイト</translation>
    </message>
    <message>
        <source>About NURVO</source>
        <translation>NURVO について</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>環境設定...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>%1 のホームページへ移動</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;NURVO Palvorine を使うと、オブジェクトの表面をリアルに変えることができます。オブジェクトの立体感を保ち、ひだやしわに沿ってテクスチャを適用します。新しい模様はまったく自然に見え、物の見え方が変わります。 &lt;br&gt;選択範囲に新しいテクスチャを適用する (&lt;b&gt;テクスチャ&lt;/b&gt;タブ) か、色を変更する (&lt;b&gt;カラー&lt;/b&gt;タブ) ことができます。 </translation>
    </message>
    <message>
        <source>textureAngleParamTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;角度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;テクスチャの回転角度を設定します。負の値ではテクスチャが反時計回りに、正の値では時計回りに回転します。 </translation>
    </message>
    <message>
        <source>textureScaleParamTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;拡大率&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;パターンの拡大率を設定します。初期値は 100% です。値を小さくするとテクスチャ上のパターンが小さくなり、大きくするとパターンがテクスチャ上で占める範囲が広がります。</translation>
    </message>
    <message>
        <source>MasterColorBoxTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;色の変更&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択したテクスチャの色を変更できます。 &lt;br&gt;チェックボックスをオンにすると、色見本をクリックしてテクスチャの新しい色を選択できます。 </translation>
    </message>
    <message>
        <source>MasterColorButtonTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;色の変更&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択したテクスチャの色を変更するには、色見本の横のチェックボックスをオンにしてから、色見本をクリックして色を選択します。 </translation>
    </message>
    <message>
        <source>textureImageTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;テクスチャの選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;テクスチャの枠をマウスの左ボタンでダブルクリックすると、&lt;b&gt;テクスチャライブラリ&lt;/b&gt;が開きます。グループツリーからグループを選び、好きなテクスチャを左ボタンでダブルクリックして選択します。 &lt;br&gt;独自のテクスチャを作成することもできます。 </translation>
    </message>
    <message>
        <source>lightShadeTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;光源&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;球の上のマーカーを使って、写真を撮影したときの光源の位置を設定します。光源の位置はテクスチャの巻き付き方に影響します。 </translation>
    </message>
    <message>
        <source>textureBrightTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;明るさ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲を明るくしたり暗くしたりします。初期値は 100 です。値が大きいほど画像が明るくなります。 </translation>
    </message>
    <message>
        <source>miscBalanceTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;深さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像の光と影の量に影響します。0 では影、ひだ、グラデーションが無視され、オブジェクトが平面的に見えます。値が大きいほどハイライトと影がはっきりし、画像に奥行きが出ます。ただし、値が大きすぎると、一部が露出オーバーや露出アンダーになることがあります。 </translation>
    </message>
    <message>
        <source>miscPowerCurveTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;ゆがみ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;テクスチャのゆがみの度合いを設定します。0 ではテクスチャはまったくゆがまず、値が大きいほどテクスチャが大きく変形します。  </translation>
    </message>
    <message>
        <source>ViewImageTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;NURVO Palvorine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;NURVO Palvorine を使うと、オブジェクトの表面を変えることができます。 &lt;br&gt;選択範囲に新しいテクスチャを適用する (&lt;b&gt;テクスチャ&lt;/b&gt;タブ) か、その範囲の色を変更する (&lt;b&gt;カラー&lt;/b&gt;タブ) ことができます。 &lt;br&gt;いずれかの選択ツールでオブジェクトを選択してください。   </translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>ナビゲーター</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>ツール設定</translation>
    </message>
    <message>
        <source>Error opening texture library</source>
        <translation>テクスチャライブラリを開けません</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>選択範囲</translation>
    </message>
    <message>
        <source>No selection for save.</source>
        <translation>保存する選択範囲がありません。</translation>
    </message>
    <message>
        <source>Invalid type of map data.</source>
        <translation>マップデータの種類が無効です。</translation>
    </message>
    <message>
        <source>Write error of file:
 %1</source>
        <translation>ファイルの書き込みエラー:
 %1</translation>
    </message>
    <message>
        <source>Read error of file:
 %1</source>
        <translation>ファイルの読み込みエラー:
 %1</translation>
    </message>
    <message>
        <source>The file is not a gray image:
 %1</source>
        <translation>ファイルはグレースケール画像ではありません:
 %1</translation>
    </message>
    <message>
        <source>The file no longer exists.</source>
        <translation>ファイルはもう存在しません。</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Rectangle Selection</source>
        <translation>長方形選択</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>楕円形選択</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>フリーハンド選択</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>多角形選択</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>手のひらツール</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>ズームツール</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_RectangleSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;長方形選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像上をドラッグして長方形の範囲を選択します。選択ボタンをマウスの左ボタンで長押しすると、別の形を選べます。ショートカットキー &lt;b&gt;V&lt;/b&gt; で次の選択形状に切り替わります。</translation>
    </message>
    <message>
        <source>HINT_EllipseSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;楕円形選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像上をドラッグして楕円形の範囲を選択します。選択ボタンをマウスの左ボタンで長押しすると、別の形を選べます。ショートカットキー &lt;b&gt;V&lt;/b&gt; で次の選択形状に切り替わります。</translation>
    </message>
    <message>
        <source>HINT_FreelinesSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;フリーハンド選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;マウスの左ボタンを押したまま、範囲の輪郭をフリーハンドで描きます。ショートカットキー &lt;b&gt;V&lt;/b&gt; で次の選択形状に切り替わります。</translation>
    </message>
    <message>
        <source>HINT_PolylinesSelectionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;多角形選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;1 点ずつクリックして、範囲を直線で囲みます。ショートカットキー &lt;b&gt;V&lt;/b&gt; で次の選択形状に切り替わります。</translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;手のひらツール&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像をドラッグして、表示されていない部分を表示します。ボタンをダブルクリックすると、画像がウィンドウに合わせて表示されます。ショートカットキーは &lt;b&gt;H&lt;/b&gt; です。</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;ズームツール&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像をクリックするとズームインし、&lt;b&gt;Alt&lt;/b&gt; キーを押しながらクリックするとズームアウトします。枠をドラッグすると、その部分がウィンドウに合わせて表示されます。ボタンをダブルクリックすると、画像が 100% で表示されます。ショートカットキーは &lt;b&gt;Z&lt;/b&gt; です。</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>画像を開く</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>画像を保存</translation>
    </message>
    <message>
        <source>Print Image</source>
        <translation>画像を印刷</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>ズームイン</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>ズームアウト</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>クイック選択</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>次の選択ツール</translation>
    </message>
    <message>
        <source>Select Eraser</source>
        <translation>消しゴムツール</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>選択を解除</translation>
    </message>
    <message>
        <source>All select</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>選択範囲を反転</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>ヒストリーブラシ</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>手のひらツール</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>ズームツール</translation>
    </message>
</context>
<context>
    <name>TPalvorineActionSet</name>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>No web browser could be started to show %1.</source>
        <translation>%1 を表示するためのウェブブラウザを起動できませんでした。</translation>
    </message>
</context>
<context>
    <name>FileLoadThread</name>
    <message>
        <source>Unable to create document</source>
        <translation>ドキュメントを作成できません</translation>
    </message>
    <message>
        <source>Unable to make Lab data</source>
        <translation>Lab データを作成できません</translation>
    </message>
    <message>
        <source>Error file loading</source>
        <translation>ファイルの読み込みエラー</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Original</source>
        <translation>元の画像</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>処理結果</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>画像の処理を中断しますか?</translation>
    </message>
</context>
<context>
    <name>Tessavane</name>
    <message>
        <source>Select mask is not presented...</source>
        <translation>選択マスクがありません...</translation>
    </message>
    <message>
        <source>Select one layer to cover...</source>
        <translation>覆うレイヤーを 1 つ選択してください...</translation>
    </message>
    <message>
        <source>The layer does not match the source image...</source>
        <translation>レイヤーが元画像と一致しません...</translation>
    </message>
    <message>
        <source>Source image is not loaded...</source>
        <translation>元画像が読み込まれていません...</translation>
    </message>
    <message>
        <source>Texture image is not selected...</source>
        <translation>テクスチャ画像が選択されていません...</translation>
    </message>
    <message>
        <source>Not enough memory to cover the selection...</source>
        <translation>選択範囲を覆うためのメモリが不足しています...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>インターフェイスの倍率</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>インターフェイスのテーマ</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>画像の初期表示倍率</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>ウィンドウに合わせる</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Selection Mode</source>
        <translation>選択範囲</translation>
    </message>
    <message>
        <source>&quot;Marching ants&quot;</source>
        <translation>&quot;動く点線&quot;</translation>
    </message>
    <message>
        <source>Filled with color</source>
        <translation>色で塗りつぶし</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>ヒントパネル</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>設定パネルの下</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>画像ウィンドウの下</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>非表示</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近使ったファイル</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>OS のファイルダイアログを使用</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>コントロールパネルを固定</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>初期設定</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>New selection</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <translation>交差</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_New</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;新規&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;新しい選択範囲を作成すると、以前の選択範囲は解除されます。</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Include</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;追加&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;新しい部分を追加して選択範囲を広げます。</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Exclude</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;削除&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このモードでは選択範囲の一部を取り除きます。</translation>
    </message>
    <message>
        <source>HINT_Selection_MODE_Intersect</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;交差&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このモードでは選択範囲が重なる部分だけを残します。</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>ぼかし</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ぼかし&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲の境界をぼかします。</translation>
    </message>
    <message>
        <source>Antialias</source>
        <translation>アンチエイリアス</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;アンチエイリアス&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲のギザギザした境界を滑らかにします。このオプションは選択範囲を作成する&lt;i&gt;前に&lt;/i&gt;有効にしてください。</translation>
    </message>
    <message>
        <source>From center</source>
        <translation>中心から</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;中心から&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;カーソル位置の開始点を中心として選択範囲（長方形または楕円形）を作成します。オフの場合は角から作成されます。</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>スタイル</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;スタイル&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲のサイズを指定できます（&lt;strong&gt;サイズを固定&lt;/strong&gt;および&lt;strong&gt;縦横比を固定&lt;/strong&gt;の場合）。</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <translation>縦横比を固定</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <translation>サイズを固定</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;幅&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲の幅を入力します。</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高さ</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;高さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲の高さを入力します。</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>強さ（%）</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;強さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;元の状態に戻す度合いです。値を小さくすると復元は弱くなり、効果とより多く混ざります。100% では元の画像がより完全に復元されます。</translation>
    </message>
    <message>
        <source>Select a single raster layer to restore.</source>
        <translation>復元するラスターレイヤーを 1 つだけ選択してください。</translation>
    </message>
    <message>
        <source>There is no original image to restore from.</source>
        <translation>復元元となる元の画像がありません。</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>空のレイヤーデータは使用できません</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Image size must be not less 50x50 px.</source>
        <translation>画像のサイズは 50x50 px 以上にしてください。</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Replace</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>許容値</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>硬さ</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation> デフォルト</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;サイズ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ブラシの直径をピクセル単位で設定します。</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;硬さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ブラシの境界のシャープさを設定します。値が小さいほど境界は柔らかくなります。</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;デフォルト&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ボタンをクリックすると、デフォルトの設定に戻ります。</translation>
    </message>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;編集&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲に対して実行するコマンドを選択します。</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;新規&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このモードでは新しい選択範囲が作成されます。画像に選択範囲がある場合は解除されます。</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;追加&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;新しい部分を追加して選択範囲を広げます。</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;削除&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このモードでは選択範囲の一部を取り除きます。</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;許容値&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;この値を大きくすると、より多くの色が選択範囲に含まれます。0 にすると、ブラシを適用した部分だけが選択されます。</translation>
    </message>
</context>
<context>
    <name>ZipViewUiClass</name>
    <message>
        <source>Texture Library</source>
        <translation>テクスチャライブラリ</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>ライブラリ</translation>
    </message>
    <message>
        <source>Return to parameter panel</source>
        <translation>パラメーターパネルに戻る</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>ユーザーテクスチャを読み込む</translation>
    </message>
</context>
<context>
    <name>ZipLibrary</name>
    <message>
        <source>Animals</source>
        <translation>動物</translation>
    </message>
    <message>
        <source>Fabric</source>
        <translation>布</translation>
    </message>
    <message>
        <source>Metal</source>
        <translation>金属</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>紙</translation>
    </message>
    <message>
        <source>Pebbles</source>
        <translation>小石</translation>
    </message>
    <message>
        <source>Stone</source>
        <translation>石</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>木</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>You are not allowed to open this file.</source>
        <translation>このファイルを開く権限がありません。</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>このファイルは読み取り専用です。</translation>
    </message>
    <message>
        <source>The folder cannot be written to.</source>
        <translation>このフォルダーには書き込めません。</translation>
    </message>
    <message>
        <source>The folder cannot be written to: the disk is read-only.</source>
        <translation>このフォルダーには書き込めません。ディスクは読み取り専用です。</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>ファイルが存在しません。</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>フォルダーが存在しません。</translation>
    </message>
    <message>
        <source>This is a folder, not a file.</source>
        <translation>これはファイルではなくフォルダーです。</translation>
    </message>
    <message>
        <source>There is no room left on the disk.</source>
        <translation>ディスクに空き容量がありません。</translation>
    </message>
    <message>
        <source>The disk could not be read.</source>
        <translation>ディスクを読み取れませんでした。</translation>
    </message>
    <message>
        <source>The disk could not be written to.</source>
        <translation>ディスクに書き込めませんでした。</translation>
    </message>
    <message>
        <source>The file name is too long.</source>
        <translation>ファイル名が長すぎます。</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>ファイルは空です。</translation>
    </message>
    <message>
        <source>The file is not a picture in a format this program can open.</source>
        <translation>このファイルは、このプログラムで開ける形式の画像ではありません。</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>ファイルが破損しています。</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>ファイルを書き込めませんでした。</translation>
    </message>
</context>
</TS>
