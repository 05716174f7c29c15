#pragma once

// Texture-environment combiner stages of the viewport's passes. Include only where OpenGL is
// called.
#include "gpu/gl/OGLExtensions.h"

namespace Nurvo::GPU::OGL::PrivateTEC {

// One combiner input: where it comes from and which part of it is used.
struct tArgument
{
    GLenum source = GL_PREVIOUS_ARB;
    GLenum operand = GL_SRC_COLOR;
};

// One stage for RGB or for alpha: operation, up to three arguments, scale. The ARB and EXT
// combine extensions share their tokens, so one form serves both.
struct tState
{
    GLenum op = GL_REPLACE;
    tArgument arg[3];
    float scale = 1.0f;

    void applyRGB() const;
    // Colour operands read the alpha in an alpha stage.
    void applyAlpha() const;
};

inline tArgument Tex(GLenum operand = GL_SRC_COLOR) { return {GL_TEXTURE, operand}; }
inline tArgument Prev(GLenum operand = GL_SRC_COLOR) { return {GL_PREVIOUS_ARB, operand}; }
inline tArgument Const(GLenum operand = GL_SRC_COLOR) { return {GL_CONSTANT_ARB, operand}; }

inline tState Replace(tArgument a) { return {GL_REPLACE, {a, {}, {}}, 1.0f}; }
inline tState Modulate(tArgument a, tArgument b) { return {GL_MODULATE, {a, b, {}}, 1.0f}; }
// a x f + b x (1 - f)
inline tState Interpolate(tArgument a, tArgument b, tArgument f) { return {GL_INTERPOLATE_ARB, {a, b, f}, 1.0f}; }

inline void tState::applyRGB() const
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GLint(op));
    const GLenum sources[3] = {GL_SOURCE0_RGB_ARB, GL_SOURCE1_RGB_ARB, GL_SOURCE2_RGB_ARB};
    const GLenum operands[3] = {GL_OPERAND0_RGB_ARB, GL_OPERAND1_RGB_ARB, GL_OPERAND2_RGB_ARB};
    for (int i = 0; i < 3; ++i) {
        glTexEnvi(GL_TEXTURE_ENV, sources[i], GLint(arg[i].source));
        glTexEnvi(GL_TEXTURE_ENV, operands[i], GLint(arg[i].operand));
    }
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, scale);
}

inline void tState::applyAlpha() const
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GLint(op));
    const GLenum sources[3] = {GL_SOURCE0_ALPHA_ARB, GL_SOURCE1_ALPHA_ARB, GL_SOURCE2_ALPHA_ARB};
    const GLenum operands[3] = {GL_OPERAND0_ALPHA_ARB, GL_OPERAND1_ALPHA_ARB, GL_OPERAND2_ALPHA_ARB};
    for (int i = 0; i < 3; ++i) {
        GLenum operand = arg[i].operand;
        if (operand == GL_SRC_COLOR)
            operand = GL_SRC_ALPHA;
        else if (operand == GL_ONE_MINUS_SRC_COLOR)
            operand = GL_ONE_MINUS_SRC_ALPHA;
        glTexEnvi(GL_TEXTURE_ENV, sources[i], GLint(arg[i].source));
        glTexEnvi(GL_TEXTURE_ENV, operands[i], GLint(operand));
    }
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, scale);
}

} // namespace Nurvo::GPU::OGL::PrivateTEC
